/*
 * Builds the ownership page and paints the rows of its tree. Data runs one way: gather() turns the
 * store's index into a shared, constant summary of the directory, showAuthors() rebuilds the
 * author lines from it, and relist() picks the row positions that pass query and filter and hands
 * them to the model. A new directory runs the whole chain, a new query or filter runs relist()
 * alone. The delegate reads its text from the model by role and turns clicks into calls on the
 * page, which passes the selection to the store. Painting and hit testing share their geometry
 * helpers.
 */
#include "analysis/owners.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/dot.h"
#include "kit/follow_palette.h"
#include "kit/list_look.h"
#include "kit/panel.h"
#include "kit/row_buttons.h"
#include "kit/segmented_picker.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

constexpr int padding = 4;   // above and below a row's content
constexpr int lineGap = 2;   // between a file row's two lines
constexpr int trailing = 8;
// Shared with showAuthors(), where it fixes the width of the percentages beside the author bars.
constexpr int shareWidth = 60;
constexpr int dateWidth = 104;
constexpr int dot = 9;

// Looked up at each call, so no font is created during static initialisation. Painting and hit
// testing must pass the same font, or the button would react beside the place where it is drawn.
QFont buttonFont() { return fontFor(TextStyle::callout); }
const QList<RowButton> fileButtons{{QStringLiteral("Timeline"), {}}};

// One height for file rows and author lines. With a body height of 17 and a caption height of 14
// it is 8 + 17 + 2 + 14 + 6 = 47.
int rowHeight() {
  return 2 * padding + QFontMetrics(fontFor(TextStyle::body)).height() + lineGap +
         QFontMetrics(fontFor(TextStyle::caption)).height() + 6;
}

}  // namespace

// Paints file rows (lead dot, path over its lead, date, share, "Timeline")
// and their author lines; turns clicks into the page's actions. A click
// elsewhere on a file row opens or closes it.
class OwnersDelegate : public QStyledItemDelegate {
 public:
  // The view becomes the parent and so deletes the delegate; setItemDelegate() takes no ownership.
  OwnersDelegate(Owners& page, QTreeView& view) : QStyledItemDelegate(&view), page_(page), view_(view) {}

  // Author lines take the early return below. File rows are laid out from the right edge inwards:
  // button, share, date, and the path and its caption get what is left.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = option.palette;
    const QRect row = option.rect;
    // Focus is tested first, so a row that is both focused and hovered gets the stronger wash
    // alone.
    if (option.state & QStyle::State_HasFocus) {
      QColor focus = colors.color(QPalette::Highlight);
      focus.setAlphaF(0.18f);
      painter->fillRect(row, focus);
    } else if (option.state & QStyle::State_MouseOver) {
      QColor wash = colors.color(QPalette::Text);
      wash.setAlphaF(0.05f);
      painter->fillRect(row, wash);
    }
    const QColor text = colors.color(QPalette::Text);
    const QColor second = secondary(colors);
    const int right = row.right() - trailing;

    if (!page_.model()->isFile(index)) {
      const QFont mono = fontFor(TextStyle::callout, true);
      const QString changes = index.data(OwnersModel::ChangesRole).toString();
      // The figures are measured first because they are drawn whole; the name is elided into the
      // rest.
      const int width = QFontMetrics(mono).horizontalAdvance(changes);
      painter->setFont(mono);
      painter->setPen(second);
      painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                        changes);
      const QFont body = fontFor(TextStyle::body);
      painter->setFont(body);
      painter->setPen(text);
      // With the row at 0, right at 492 and figures 100 wide, the name gets 492 - 100 - 12 - 0 - 4
      // = 376. A very narrow row gives 0 instead of a negative width.
      const int nameWidth = std::max(0, right - width - 12 - row.left() - padding);
      painter->drawText(QRect(row.left() + padding, row.top(), nameWidth, row.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(body).elidedText(index.data(OwnersModel::PathRole).toString(),
                                                      Qt::ElideRight, nameWidth));
      // This exit needs its own restore() to balance the save() above.
      painter->restore();
      return;
    }

    const auto rects = rowButtonRects(fileButtons, row, right, buttonFont());
    // If the button starts at 420, the share starts at 420 - 8 - 60 = 352 and the date at 352 - 8
    // - 104 = 240. pathRoom() repeats this sum, so a changed gap or width must be changed there
    // too.
    const QRect share(rects.first().left() - 8 - shareWidth, row.top(), shareWidth, row.height());
    const QRect date(share.left() - 8 - dateWidth, row.top(), dateWidth, row.height());

    painter->setPen(Qt::NoPen);
    painter->setBrush(index.data(OwnersModel::ColorRole).value<QColor>());
    // QRect::center() names a whole pixel, whose middle lies half a pixel further on; the 0.5
    // makes up for that.
    painter->drawEllipse(QRectF(row.left() + padding, row.center().y() - dot / 2.0 + 0.5, dot, dot));

    const QFont body = fontFor(TextStyle::body);
    const QFont caption = fontFor(TextStyle::caption);
    const QRect path = pathRect(option, index);
    QFont shown = body;
    // The underline follows the same rectangle that editorEvent() tests, so it marks exactly the
    // area where a click selects the file.
    shown.setUnderline(path.contains(cursorIn(option, view_)));
    painter->setFont(shown);
    painter->setPen(text);
    const int room = pathRoom(row);
    // The text may use the whole room, while the rectangle from pathRect() is only as wide as the
    // path itself. Eliding in the middle keeps the start of the path and the file name readable.
    painter->drawText(QRect(path.left(), path.top(), room, path.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(OwnersModel::PathRole).toString(),
                                                        Qt::ElideMiddle, room));
    const int textLeft = path.left();
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1 before the gap.
    const int captionTop = path.bottom() + 1 + lineGap;
    const int textWidth = std::max(0, date.left() - 8 - textLeft);
    painter->setFont(caption);
    painter->setPen(second);
    painter->drawText(QRect(textLeft, captionTop, textWidth, QFontMetrics(caption).height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(caption).elidedText(index.data(OwnersModel::CaptionRole).toString(),
                                                       Qt::ElideRight, textWidth));
    painter->drawText(date, Qt::AlignRight | Qt::AlignVCenter, index.data(OwnersModel::DateRole).toString());
    painter->setFont(fontFor(TextStyle::body, true));
    painter->setPen(text);
    painter->drawText(share, Qt::AlignCenter, index.data(OwnersModel::ShareRole).toString());
    paintRowButtons(painter, option, fileButtons, rects, rowButtonAt(rects, cursorIn(option, view_)), buttonFont());
    painter->restore();
  }

  // Ignores the index on purpose: the view is set to uniform row heights and applies one row's
  // height to all.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), rowHeight()};
  }

  // Acts on the release of the left button over a file row. Returning false leaves other events,
  // and author lines, to the view's own handling.
  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (event->type() != QEvent::MouseButtonRelease || !page_.model()->isFile(index)) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    // A persistent index follows its row through model changes, which the page's actions below may
    // set off.
    const QPersistentModelIndex target(index);
    // 0 is the position of "Timeline" in fileButtons. The rectangles are computed from the same
    // row, right edge and font as in paint().
    if (rowButtonAt(rowButtonRects(fileButtons, option.rect, option.rect.right() - trailing, buttonFont()), at) == 0)
      page_.timeline(target);
    else if (pathRect(option, index).contains(at))
      page_.choose(target);
    else
      view_.setExpanded(target, !view_.isExpanded(target));
    return true;
  }

 private:
  // Where a file row's path is drawn, the target of its click.
  QRect pathRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect row = option.rect;
    const QFontMetrics metrics(fontFor(TextStyle::body));
    // No wider than the text, so a click in the blank space after a short path opens or closes the
    // row instead of selecting the file.
    const int width =
        std::min(pathRoom(row), metrics.horizontalAdvance(index.data(OwnersModel::PathRole).toString()));
    // Centres the two text lines as one block. In a 47 pixel row with text heights 17 and 14 the
    // path starts (47 - 17 - 2 - 14) / 2 = 7 below the top.
    const int top = row.top() + (row.height() - metrics.height() - lineGap -
                                 QFontMetrics(fontFor(TextStyle::caption)).height()) / 2;
    return QRect(pathLeft(row), top, width, metrics.height());
  }

  static int pathLeft(const QRect& row) { return row.left() + padding + dot + 8; }

  // The width a file row leaves its path, before the date.
  static int pathRoom(const QRect& row) {
    const auto rects = rowButtonRects(fileButtons, row, row.right() - trailing, buttonFont());
    // The 16 is the two gaps of 8 around the share, the last 8 the gap before the date. With the
    // button at 420 and a row starting at 0, the path has 420 - 188 - 21 = 211 pixels.
    return std::max(0, rects.first().left() - 16 - shareWidth - dateWidth - 8 - pathLeft(row));
  }


  Owners& page_;
  QTreeView& view_;
};

Owners::Owners(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::CodeOwnership, s, parent),
      r_(r),
      directories_(new QComboBox),
      field_(new QLineEdit),
      heading_(new QLabel),
      authors_(new QVBoxLayout),
      filters_(new SegmentedPicker({QStringLiteral("All"), QStringLiteral("Top share ≥ 80%"),
                                    QStringLiteral("Inactive 180 days")})),
      count_(new QLabel),
      body_(new QStackedWidget),
      model_(new OwnersModel(this)),
      list_(new QTreeView) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);

  auto* controls = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Directory"));
  label->setBuddy(directories_);
  controls->addWidget(label);
  directories_->setAccessibleName(QStringLiteral("Directory"));
  // The empty data is the prefix that all paths start with, so this entry covers the whole
  // repository.
  directories_->addItem(QStringLiteral("Repository"), QString());
  for (const QString& folder : folders(r_.Files)) directories_->addItem(folder, folder);
  directories_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  directories_->setMaxVisibleItems(20);
  controls->addWidget(directories_);
  field_->setPlaceholderText(QStringLiteral("Find path or author"));
  field_->setAccessibleName(field_->placeholderText());
  field_->setClearButtonEnabled(true);
  controls->addWidget(field_, 1);
  column->addLayout(controls);

  auto* card = new QWidget;
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(12, 12, 12, 12);
  cardColumn->setSpacing(8);
  auto* header = new QHBoxLayout;
  heading_->setFont(fontFor(TextStyle::headline));
  header->addWidget(heading_);
  header->addStretch(1);
  auto* ownerMap = new QPushButton(QStringLiteral("Owner map"));
  header->addWidget(ownerMap);
  cardColumn->addLayout(header);
  authors_->setContentsMargins(0, 0, 0, 0);
  authors_->setSpacing(8);
  cardColumn->addLayout(authors_);
  column->addWidget(panel(card));

  auto* caption = new QLabel(QStringLiteral(
      "Share of file changes by author across branch history. Each commit counts once per touched path. "
      "Gray indicates tied or unknown leadership."));
  caption->setFont(fontFor(TextStyle::caption));
  caption->setWordWrap(true);
  followColor(caption, secondary);
  column->addWidget(caption);

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filters_);
  followColor(count_, secondary);
  filterRow->addWidget(count_);
  filterRow->addStretch(1);
  column->addLayout(filterRow);

  list_->setObjectName(QStringLiteral("owners"));
  list_->setModel(model_);
  list_->setItemDelegate(new OwnersDelegate(*this, *list_));
  list_->setHeaderHidden(true);
  // Lets the tree measure a single row; it holds because sizeHint() gives file rows and author
  // lines the same height.
  list_->setUniformRowHeights(true);
  // The delegate already toggles a row on a single click, so a double click must not toggle it as
  // well.
  list_->setExpandsOnDoubleClick(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  plainList(list_);
  // rowOf() resolves an author line to its file, so without the check activating an author would
  // select that file.
  connect(list_, &QTreeView::activated, this, [this](const QModelIndex& index) {
    if (model_->isFile(index)) choose(index);
  });
  // Added first and therefore page 0, with the list as page 1; relist() switches by these numbers.
  body_->addWidget(new UnavailableView(QStringLiteral("No matching files"),
                                       QStringLiteral("line.3.horizontal.decrease.circle"),
                                       QStringLiteral("Try another directory, author or activity filter.")));
  body_->addWidget(list_);
  column->addWidget(body_, 1);

  // activated() reports the user's choices only, so the setCurrentIndex() in setDirectory() does
  // not come back here.
  connect(directories_, &QComboBox::activated, this,
          [this](int item) { setDirectory(directories_->itemData(item).toString()); });
  connect(field_, &QLineEdit::textEdited, this, &Owners::setQuery);
  connect(filters_, &SegmentedPicker::chosen, this, &Owners::setFilter);
  connect(ownerMap, &QPushButton::clicked, this, [this] {
    // Set before the page changes, so that whatever reacts to the change already finds the flag.
    store().ownerMap = true;
    store().setPage(PageId::CodeMap);
  });

  // Fills owned_, which is null until now although owned() and relist() dereference it.
  gather();
}

QStringList Owners::folders(const QList<File>& files) { return ownerFolders(files); }

// Serves both the combo box and callers from outside, so it moves the combo box first and gathers
// only when the directory differs.
void Owners::setDirectory(const QString& directory) {
  directories_->setCurrentIndex(std::max(0, directories_->findData(directory)));
  if (directory == directory_) return;
  directory_ = directory;
  gather();
}

// The segment's position doubles as the OwnerFilter value: All is 0, Top share 1, Inactive 2. The
// picker's order and the enum must stay in step.
void Owners::setFilter(int filter) {
  filters_->setCurrent(filter);
  if (filter == filter_) return;
  filter_ = filter;
  relist();
}

void Owners::setQuery(const QString& query) {
  // While the user types, the field already holds this text, and setting it again would move the
  // cursor to the end. setText() does not emit textEdited(), so no second call follows.
  if (field_->text() != query) field_->setText(query);
  if (query == query_) return;
  query_ = query;
  relist();
}

void Owners::choose(const QModelIndex& index) { store().select(model_->rowOf(index).path); }

// Selects the file before switching, so the timeline page opens with the path already chosen.
void Owners::timeline(const QModelIndex& index) {
  store().select(model_->rowOf(index).path);
  store().setPage(PageId::FileTimeline);
}

void Owners::gather() {
  const std::shared_ptr<const Index> index = store().index();
  // Without an index the summary is empty but never null. The model shares this object, so a later
  // gather() replaces the pointer and leaves the old data intact for its holders.
  owned_ = std::make_shared<const OwnedDirectory>(index ? ownedDirectory(index->ownership, directory_)
                                                        : OwnedDirectory());
  heading_->setText(QStringLiteral("Directory · %1 files · %2 authors")
                        .arg(owned_->rows.size())
                        .arg(owned_->authors));
  showAuthors();
  relist();
}

void Owners::relist() {
  // The clock is read on each call, so the inactivity cutoff moves on with it.
  QList<int> listed = listedRows(owned_->rows, query_, OwnerFilter(filter_), QDateTime::currentDateTime());
  count_->setText(QStringLiteral("%1 files").arg(listed.size()));
  // Count and page must be taken from the list before it is moved into the model below.
  body_->setCurrentIndex(listed.isEmpty() ? 0 : 1);
  model_->show(owned_, std::move(listed));
}

// Rebuilds the author lines as one widget, so that deleting it removes the previous lines with
// their layouts and connections. Only gather() calls it; a click on an author's name goes through
// relist() and does not destroy its own button.
void Owners::showAuthors() {
  delete authorRows_;
  authorRows_ = new QWidget;
  auto* rows = new QVBoxLayout(authorRows_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  for (const AuthorTotal& author : owned_->top) {
    const QColor color = ownerColor(author.name);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new Dot(color, 9));
    auto* name = new QPushButton(author.name);
    name->setFlat(true);
    name->setObjectName(QStringLiteral("author"));
    name->setCursor(Qt::PointingHandCursor);
    // A second click on the same name clears the query again. The name is captured by copy because
    // the button outlives this loop.
    connect(name, &QPushButton::clicked, this,
            [this, who = author.name] { setQuery(query_ == who ? QString() : who); });
    line->addWidget(name);
    line->addStretch(1);
    auto* bar = new QProgressBar;
    bar->setRange(0, 1000);
    // The bar counts in thousandths, rounded to the nearest: a share of 0.4567 gives 456.7 + 0.5,
    // cut to 457.
    bar->setValue(int(author.share * 1000 + 0.5));
    bar->setTextVisible(false);
    bar->setFixedSize(125, 6);
    followColor(bar, [color](const QPalette&) { return color; }, QPalette::Highlight);
    line->addWidget(bar);
    auto* share = new QLabel(percent(author.share));
    share->setFont(fontFor(TextStyle::body, true));
    share->setFixedWidth(shareWidth);
    share->setAlignment(Qt::AlignCenter);
    line->addWidget(share);
    rows->addLayout(line);
  }
  authors_->addWidget(authorRows_);
}
