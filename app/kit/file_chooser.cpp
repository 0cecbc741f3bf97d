/*
 * A button opens a popup that filters a list of files by the typed text. Each change of the field
 * goes to the match model as the wanted query and to a background job, whose result comes back to
 * the model; the model's state then decides which widgets are visible. The arrow and Return keys
 * are taken from the field before it handles them, so the highlight moves while the field keeps
 * the focus. A choice runs from the popup's callback to the button, which closes the popup and
 * then calls the page.
 */
#include "kit/file_chooser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/matching.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/divider.h"
#include "kit/follow_palette.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

constexpr int kInset = 6;
constexpr int kGap = 2;
constexpr int kGlyph = 14;

// A match: the document symbol and the path, the highlighted one over a wash.
class MatchDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Includes the gap that paint() leaves free below each row: a font 16 high gives 16 + 12 + 2 =
  // 30, of which 28 are painted.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), option.fontMetrics.height() + 2 * kInset + kGap};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(0, 0, 0, -kGap);
    if (index.data(FileMatches::HighlightRole).toBool()) {
      QColor wash = Color::iris();
      wash.setAlphaF(0.22f);
      QPainterPath shape;
      shape.addRoundedRect(QRectF(row), 5, 5);
      painter->fillPath(shape, wash);
    }
    const QRect inner = row.adjusted(kInset, kInset, -kInset, -kInset);
    const QPixmap glyph = symbolPixmap(QStringLiteral("doc"), kGlyph, secondary(option.palette),
                                       painter->device()->devicePixelRatioF());
    // In an inner height of 16 starting at 0, center() is 7, so the glyph starts at 7 - 7 + 1 = 1
    // and leaves one pixel above and one below.
    painter->drawPixmap(QPoint(inner.left(), inner.center().y() - kGlyph / 2 + 1), glyph);
    const QRect text = inner.adjusted(kGlyph + 6, 0, 0, 0);
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->setFont(option.font);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle,
                                                    std::max(text.width(), 0)));
    painter->restore();
  }
};

// The colour is picked again at each palette change, so the label follows a switch between light
// and dark.
QLabel* secondaryLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  followColor(label, secondary);
  return label;
}

}  // namespace

// The class's declaration order decides the order of construction: found_ has to come before list_
// and hint_, which take it as their parent.
FileSearch::FileSearch(QList<File> files, std::function<void(const QString&)> select,
                       QWidget* parent)
    : QFrame(parent, Qt::Popup),
      files_(std::move(files)),
      select_(std::move(select)),
      jobs_(this),
      field_(new QLineEdit(this)),
      busy_(new Spinner(16, this)),
      found_(new QWidget(this)),
      list_(new QListView(found_)),
      hint_(secondaryLabel({}, found_)),
      none_(secondaryLabel(QStringLiteral("No matching files"), this)) {
  setObjectName(QStringLiteral("fileSearch"));
  // Closing deletes the popup by deferred deletion, so a handler that closes it from inside may
  // still finish; the button's QPointer becomes null afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameShape(QFrame::StyledPanel);
  setFixedSize(420, 320);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  field_->setPlaceholderText(QStringLiteral("Type a filename or path"));
  field_->setClearButtonEnabled(true);
  field_->installEventFilter(this);
  column->addWidget(field_);
  column->addWidget(horizontalDivider(this));
  column->addWidget(busy_);

  auto* matches = new QVBoxLayout(found_);
  matches->setContentsMargins(0, 0, 0, 0);
  matches->setSpacing(8);
  list_->setModel(&matches_);
  list_->setItemDelegate(new MatchDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->setFrameShape(QFrame::NoFrame);
  // The keys stay with the field, and the highlight comes from the model's HighlightRole instead
  // of the view's own selection.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->viewport()->setAutoFillBackground(false);
  matches->addWidget(list_, 1);
  hint_->setFont(fontFor(TextStyle::caption));
  matches->addWidget(hint_);
  column->addWidget(found_, 1);
  column->addWidget(none_);
  // Takes the free height while found_ is hidden, which keeps the field at the top.
  column->addStretch(0);

  connect(field_, &QLineEdit::textChanged, this, &FileSearch::search);
  connect(list_, &QListView::clicked, this,
          [this](const QModelIndex& index) { choose(matches_.path(index.row())); });
  // The model also emits this after each new result, so the list scrolls back to its first row
  // then.
  connect(&matches_, &FileMatches::selectedChanged, this,
          [this](int row) { list_->scrollTo(matches_.index(row)); });
  // The field starts empty and has emitted no textChanged, so the first search is started by hand;
  // its present() also hides the widgets that do not apply yet.
  search(QString());
}

void FileSearch::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  field_->setFocus(Qt::PopupFocusReason);
}

// Returning true keeps the key from the field. Return is swallowed even without a choice, as while
// a search is still running or when nothing matched; other keys pass on to the field for editing.
bool FileSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Down: matches_.down(); return true;
      case Qt::Key_Up: matches_.up(); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (const auto path = matches_.choice()) choose(*path);
        return true;
      default: break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

// The query is set first, so present() shows the busy state until the result for this text
// arrives. The text travels with the result, and a result for another text leaves the model busy.
// Going from "a" to "ab" and back before "ab" has finished shows the matches of "a" at once,
// because they still belong to the field's text.
void FileSearch::search(const QString& text) {
  matches_.setQuery(text);
  jobs_.start(
      text, Pool::Compute,
      [files = files_, text](const Task& task) { return matchingFiles(files, text, task); },
      [this, text](const QStringList& found) {
        matches_.setResult(text, found);
        present();
      });
  present();
}

void FileSearch::present() {
  const FileMatches::Shows shows = matches_.shows();
  busy_->setVisible(shows == FileMatches::Shows::busy);
  found_->setVisible(shows == FileMatches::Shows::matches);
  none_->setVisible(shows == FileMatches::Shows::none);
  hint_->setText(matches_.hint());
}

// The callback is moved out before it is called, so a second click or Return, even one during the
// call, finds select_ empty and does nothing.
void FileSearch::choose(const QString& path) {
  if (!select_) return;
  const auto select = std::exchange(select_, nullptr);
  select(path);
}

FileChooser::FileChooser(QList<File> files, std::function<void(const QString&)> select,
                         QWidget* parent)
    : QPushButton(symbol(QStringLiteral("magnifyingglass")), QStringLiteral("Find file\u2026"),
                  parent),
      files_(std::move(files)),
      select_(std::move(select)) {
  setObjectName(QStringLiteral("fileChooser"));
  connect(this, &QPushButton::clicked, this, &FileChooser::open);
}

// A finder that is still open is closed and replaced, not reused. The numbers 420 and 320 have to
// match the fixed size set in FileSearch.
void FileChooser::open() {
  if (search_) search_->close();
  search_ = new FileSearch(files_, [this](const QString& path) {
    if (search_) search_->close();
    if (select_) select_(path);
  }, this);
  QPoint place = mapToGlobal(QPoint(0, height() + 4));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    // With a screen from 0 to 1919, a button at 1700 gives 1499. The inner max keeps the clamp's
    // bounds in order on a screen narrower than the popup, where std::clamp would otherwise be
    // undefined.
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - 420)));
    // Without room below, the popup goes above the button: with its top at 900, a height of 30 and
    // a screen bottom of 1079, 934 + 320 is too far, so y becomes 900 - 324 = 576.
    if (place.y() + 320 > room.bottom()) place.setY(mapToGlobal(QPoint(0, 0)).y() - 320 - 4);
  }
  search_->move(place);
  search_->show();
}
