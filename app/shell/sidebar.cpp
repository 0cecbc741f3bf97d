/*
 * Fills one list with two parts: page rows under section headers, fixed after construction and
 * ending at recentStart_, then the recent repositories, which setRecent replaces. Item data tells
 * rows apart: pageRole marks a page, recentRole a path, and headers have neither. Clicks and
 * keyboard moves reach choose, which only emits signals. The owner answers by calling setPage,
 * which updates page_, the bold row and the selection, and keepSelection pulls the selection back
 * to page_ whenever it strays.
 */
#include "shell/sidebar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <memory>

#include "kit/appearance.h"
#include "kit/divider.h"
#include "kit/follow_palette.h"
#include "kit/panel.h"
#include "kit/symbols.h"
#include "kit/paths.h"
#include "kit/type_scale.h"

namespace {

// Draws rows as the style does, plus the count badge of a page row.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override {
    // Rows sit inset from the list's edges, the selection too.
    QStyleOptionViewItem option = given;
    option.rect.adjust(6, 0, -6, 0);
    QStyledItemDelegate::paint(painter, option, index);
    // A row without this data reads as 0, so headers and recent rows get no badge.
    const int count = index.data(Sidebar::badgeRole).toInt();
    if (count <= 0) return;
    const QString text = QString::number(count);
    QFont font = option.font;
    // Takes only the size from the caption style, so the badge keeps the row's family and weight.
    font.setPixelSize(fontFor(TextStyle::caption).pixelSize());
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 2;
    // Never narrower than high. With a text height of 14 the badge is 16 high: a digit 5 wide
    // gives max(16, 15) = 16, a circle, and a number 21 wide gives 31, a pill.
    const int width = std::max(height, metrics.horizontalAdvance(text) + 10);
    const QRect badge(option.rect.right() - width - 6, option.rect.center().y() - height / 2, width, height);
    // The view paints its rows with one painter, so the pen, brush, font and hint set here must
    // not leak into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor fill = secondary(option.palette);
    fill.setAlphaF(0.25f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(font);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(Sidebar::pageRole).isValid()) size.rheight() += 4;  // 2 above, 2 below
    return size;
  }
};

// The Quick Open card: the whole card is one button.
class QuickOpen : public QAbstractButton {
 public:
  explicit QuickOpen(QWidget* parent) : QAbstractButton(parent) {
    // Focus comes by Tab and not by mouse, so a click alone does not bring up the ring that
    // paintEvent draws.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // The button does not paint this text itself. The label below shows it, and assistive
    // technology can read it from the button.
    setText(tr("Quick Open"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 9, 9, 9);
    icon_ = new QLabel(this);
    auto* title = new QLabel(text(), this);
    keys_ = new QLabel(QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText), this);
    row->addWidget(icon_);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(keys_);
    followColor(keys_, secondary);
    followPalette(this, [this] {
      // The symbol is two pixels larger than the body text, for example 15 beside 13.
      const int size = fontFor(TextStyle::body).pixelSize() + 2;
      icon_->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), size,
                                    palette().color(QPalette::WindowText), devicePixelRatioF()));
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ring = tint(palette());
    painter.setPen(QPen(ring, 1.5));
    // The stroke reaches 0.75 beyond its path, so an inset of 1 keeps it from being clipped at the
    // edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }

 private:
  QLabel* icon_;
  QLabel* keys_;
};

}  // namespace

Sidebar::Sidebar(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  list_ = new QListWidget(this);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setItemDelegate(new RowDelegate(list_));
  list_->setIconSize(QSize(18, 18));
  list_->setTextElideMode(Qt::ElideMiddle);
  const auto header = [this](const QString& title) {
    auto* item = new QListWidgetItem(title, list_);
    item->setFlags(Qt::NoItemFlags);  // keyboard moves skip it
    headers_ << item;
  };
  QString section;
  for (const PageInfo& row : pageTable()) {
    // A header is added whenever the section differs from the previous row's, so the rows of a
    // section must stand together in the table or its header appears twice.
    if (const QString name = QString::fromUtf8(row.section); name != section) {
      section = name;
      header(section);
    }
    auto* item = new QListWidgetItem(QString::fromUtf8(row.title), list_);
    item->setData(pageRole, pageIndex(row.id));
    item->setData(symbolRole, QString::fromUtf8(row.symbol));
    item->setData(badgeRole, 0);
  }
  header(QStringLiteral("Recent Repositories"));
  // Taken after the header is added, so clearing the recent rows leaves the header in place.
  recentStart_ = list_->count();
  column->addWidget(list_, 1);

  column->addWidget(horizontalDivider(this));

  auto* foot = new QVBoxLayout;
  foot->setContentsMargins(12, 12, 12, 12);
  foot->setSpacing(8);
  auto* card = new QuickOpen(nullptr);
  quickOpen_ = card;
  foot->addWidget(panel(card));
  auto* settings = new QPushButton(tr("Settings…"), this);
  settings->setFlat(true);
  settings_ = settings;
  foot->addWidget(settings, 0, Qt::AlignLeft);
  column->addLayout(foot);

  connect(list_, &QListWidget::itemClicked, this, &Sidebar::choose);
  connect(list_, &QListWidget::itemActivated, this, &Sidebar::choose);
  // Arrow keys switch pages as they move. A recent row is left out here, because merely passing
  // over it must not load a repository; that takes a click or an activation.
  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item && item->data(pageRole).isValid()) choose(item);
  });
  connect(list_, &QListWidget::itemSelectionChanged, this, &Sidebar::keepSelection);
  connect(quickOpen_, &QAbstractButton::clicked, this, &Sidebar::quickOpenRequested);
  connect(settings_, &QAbstractButton::clicked, this, &Sidebar::settingsRequested);

  followPalette(this, [this] { restyle(); });
  // Selects a first page before the owner sets one. It comes after recentStart_ is known, since
  // rowOf searches only up to there.
  setPage(pageIndex(PageId::Overview));
}

// Returns -1 for a page that has no row, which callers must check before using the result.
int Sidebar::rowOf(PageId page) const {
  for (int row = 0; row < recentStart_; ++row)
    if (const QVariant n = list_->item(row)->data(pageRole); n.isValid() && n.toLongLong() == pageIndex(page))
      return row;
  return -1;
}

void Sidebar::choose(QListWidgetItem* item) {
  if (!item) return;
  if (const QVariant n = item->data(pageRole); n.isValid()) {
    // The page already shown is not announced again. page_ stays as it is until the owner calls
    // setPage, so an ignored signal leaves the sidebar on the old page.
    if (const PageId page = shownPage(n.toLongLong()); page != page_) emit pageChosen(page);
    return;
  }
  if (const QVariant path = item->data(recentRole); path.isValid()) emit recentChosen(path.toString());
}

void Sidebar::setPage(qint64 page) {
  page_ = shownPage(page);
  const int row = rowOf(page_);
  for (int r = 0; r < recentStart_; ++r) {
    QListWidgetItem* item = list_->item(r);
    if (!item->data(pageRole).isValid()) continue;
    // Each page row gets its font anew, which also takes the bold weight off the row that was
    // current before.
    QFont font = fontFor(TextStyle::body, r == row ? QFont::DemiBold : QFont::Normal);
    item->setFont(font);
  }
  keepSelection();
}

// The selection always shows the current page; choosing a recent row or
// clearing the selection never leaves it empty.
void Sidebar::keepSelection() {
  const int row = rowOf(page_);
  // A page without a row leaves the selection as it is.
  if (row < 0) return;
  QListWidgetItem* item = list_->item(row);
  if (list_->selectedItems() == QList<QListWidgetItem*>{item}) return;
  // Select without moving the keyboard's current row, which may rest on a recent row.
  const QSignalBlocker block(list_);
  // Goes through the selection model because setCurrentItem would move the current row too. With
  // the list's signals blocked, the change does not call this method again.
  list_->selectionModel()->select(list_->indexFromItem(item), QItemSelectionModel::ClearAndSelect);
  // Gives the arrow keys a starting point when there is none; NoUpdate leaves the selection just
  // made untouched.
  if (!list_->currentItem()) list_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
  list_->viewport()->update();
}

void Sidebar::setBadge(PageId page, int count) {
  // A count of 0 removes the badge, since the delegate draws positive counts only.
  if (const int row = rowOf(page); row >= 0) list_->item(row)->setData(badgeRole, count);
}

// Rows are taken from the same index until none is left, as later ones move up. takeItem hands
// over ownership, so the temporary unique_ptr deletes each item.
void Sidebar::setRecent(const QStringList& recent) {
  while (list_->count() > recentStart_) std::unique_ptr<QListWidgetItem>(list_->takeItem(recentStart_));
  for (const QString& path : recent) {
    auto* item = new QListWidgetItem(lastComponent(path), list_);
    item->setData(symbolRole, QStringLiteral("folder"));
    item->setToolTip(path);
    item->setData(recentRole, path);
    // Enabled but not selectable: a click still reaches choose, while the row itself cannot become
    // the selection.
    item->setFlags(Qt::ItemIsEnabled);
  }
  // Gives the new rows their font and icon, which are not set above.
  restyle();
}


void Sidebar::restyle() {
  const QColor ink = secondary(palette());
  for (QListWidgetItem* item : headers_) {
    item->setFont(fontFor(TextStyle::caption, QFont::Bold));
    item->setForeground(ink);
  }
  // Page rows are left out, because their weight depends on the current page and setPage sets it.
  for (int row = recentStart_; row < list_->count(); ++row) list_->item(row)->setFont(fontFor(TextStyle::body));
  // Symbols in the list's own text colour, which follows the window's appearance.
  const QColor text = list_->palette().color(QPalette::Text);
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem* item = list_->item(row);
    // Icons are drawn in a fixed colour, so each palette change has to make them again. Headers
    // carry no symbol and are passed over.
    if (const QVariant name = item->data(symbolRole); name.isValid()) item->setIcon(symbol(name.toString(), text));
  }
}
