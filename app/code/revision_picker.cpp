/*
 * Shows the chosen commit on a button and opens a popup in which another can be searched for and
 * picked. In the popup, typing runs search(), which starts a background match; its answer fills
 * results_ and completed_, and present() redraws from the shared state of query, page and results.
 * Mouse, Return on a row and Return in the field all end in choose(), which reports one id at
 * most. RevisionPicker passes in a callback that closes the popup before handing the id on, and it
 * builds a new popup for each opening, so no search text or page carries over.
 */
#include "code/revision_picker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "core/matching.h"
#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

// The popup's size is fixed to these two values, and RevisionPicker::open() relies on them to
// place it on the screen before it is shown.
constexpr int kWidth = 540;
constexpr int kHeight = 410;
constexpr int kInset = 6;
constexpr int kLabelWidth = 42;

// A commit: its short id in the monospaced face, its subject, its date at the end.
class RevisionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // The two insets are the ones paint() takes off again at the top and bottom, so the text keeps
    // a full line of height.
    return {option.rect.width(), option.fontMetrics.height() + 2 * kInset};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    // The list selects nothing, so the keyboard's row is known by its focus state. It is tested
    // first and wins over the hover wash when the pointer is on the same row.
    if (option.state & QStyle::State_HasFocus) {
      // The row the keyboard is on.
      QColor band = option.palette.color(QPalette::Highlight);
      band.setAlphaF(0.18f);
      painter->fillRect(option.rect, band);
    } else if (option.state & QStyle::State_MouseOver) {
      QColor wash = option.palette.color(QPalette::Text);
      wash.setAlphaF(0.07f);
      painter->fillRect(option.rect, wash);
    }
    const QRect inner = option.rect.adjusted(kInset, kInset, -kInset, -kInset);
    const QColor second = secondary(option.palette);
    const QFont mono = fontFor(TextStyle::body, true);
    const QString hash = index.data(RevisionsModel::HashRole).toString();
    const QString date = index.data(RevisionsModel::DateRole).toString();
    // The id and the date are measured first, each in the font it is drawn with, because the
    // message gets only what they leave over.
    const int hashWidth = QFontMetrics(mono).horizontalAdvance(hash);
    const int dateWidth = option.fontMetrics.horizontalAdvance(date);
    painter->setFont(mono);
    painter->setPen(second);
    painter->drawText(QRect(inner.left(), inner.top(), hashWidth, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      hash);
    painter->setFont(option.font);
    painter->drawText(QRect(inner.right() - dateWidth, inner.top(), dateWidth, inner.height()),
                      Qt::AlignRight | Qt::AlignVCenter, date);
    const int left = inner.left() + hashWidth + 8;
    // With an inner area from 0 to 499, an id 80 wide and a date 100 wide, the message starts at
    // 88 and gets 499 - 100 - 8 - 88 = 303. The lower bound of zero covers rows too narrow for any
    // message.
    const int width = std::max(0, inner.right() - dateWidth - 8 - left);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(left, inner.top(), width, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, width));
    painter->restore();
  }
};

}  // namespace

RevisionList::RevisionList(QList<Commit> commits, std::function<void(const QString&)> select, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      commits_(std::move(commits)),
      select_(std::move(select)),
      field_(new QLineEdit(this)),
      body_(new QStackedWidget(this)),
      list_(new QListView(this)),
      model_(new RevisionsModel(this)),
      previous_(new QPushButton(QStringLiteral("Previous"), this)),
      pagerText_(new QLabel(this)),
      next_(new QPushButton(QStringLiteral("Next"), this)) {
  setObjectName(QStringLiteral("revisionList"));
  // Closing schedules the deletion of the popup, which also clears the picker's QPointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  // The popover takes the look of the window it opens from.
  setAttribute(Qt::WA_WindowPropagation);
  setFrameShape(QFrame::StyledPanel);
  setFixedSize(kWidth, kHeight);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  field_->setPlaceholderText(QStringLiteral("Commit message or hash"));
  field_->setAccessibleName(QStringLiteral("Commit message or hash"));
  field_->setClearButtonEnabled(true);
  column->addWidget(field_);

  auto* waitingView = new QWidget(body_);
  auto* centre = new QVBoxLayout(waitingView);
  centre->addStretch(1);
  centre->addWidget(new Spinner(20, waitingView), 0, Qt::AlignHCenter);
  centre->addStretch(1);

  auto* listView = new QWidget(body_);
  auto* rows = new QVBoxLayout(listView);
  rows->setContentsMargins(0, 0, 0, 0);
  // The list, and the pager's widgets below, were created as children of the popup. They move to
  // this view so that the stack hides them together while the spinner shows.
  list_->setParent(listView);
  list_->setModel(model_);
  list_->setItemDelegate(new RevisionDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  // Hover events on the viewport keep the mouse-over state that the delegate paints up to date.
  list_->viewport()->setAttribute(Qt::WA_Hover);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->viewport()->setAutoFillBackground(false);
  connect(list_, &QListView::clicked, this,
          [this](const QModelIndex& index) { choose(model_->rowAt(index.row()).Hash); });
  // Return on the row the keyboard is on (a double click also lands here; one choice counts).
  connect(list_, &QListView::activated, this,
          [this](const QModelIndex& index) { choose(model_->rowAt(index.row()).Hash); });
  rows->addWidget(list_, 1);
  auto* pager = new QHBoxLayout;
  previous_->setParent(listView);
  pagerText_->setParent(listView);
  next_->setParent(listView);
  pagerText_->setFont(fontFor(TextStyle::callout, true));
  pager->addWidget(previous_);
  pager->addStretch(1);
  pager->addWidget(pagerText_);
  pager->addStretch(1);
  pager->addWidget(next_);
  rows->addLayout(pager);
  connect(previous_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });

  // The order matters: present() addresses the list as page 0 and the spinner as page 1.
  body_->addWidget(listView);
  body_->addWidget(waitingView);
  column->addWidget(body_, 1);

  connect(field_, &QLineEdit::textChanged, this, &RevisionList::search);
  connect(field_, &QLineEdit::returnPressed, this, &RevisionList::submit);
  field_->installEventFilter(this);
  // Fills the first page before the popup is shown; with an empty query nothing is waited for.
  present();
}

void RevisionList::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  field_->setFocus(Qt::PopupFocusReason);
}

bool RevisionList::eventFilter(QObject* watched, QEvent* event) {
  // Down from the field goes to the rows, starting at the page's first.
  if (watched == field_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && !waiting() && model_->rowCount() > 0) {
    // The current row is what the delegate marks and what Return activates, so it is set before
    // the list takes the focus. While a search is unanswered the key is left to the field, as the
    // rows still belong to an earlier text.
    list_->setCurrentIndex(model_->index(0, 0));
    list_->setFocus(Qt::TabFocusReason);
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

// With "fix" typed and "fi" the last text answered, this is true until the answer for "fix"
// arrives. An empty query needs no search and never waits.
bool RevisionList::waiting() const { return !query_.isEmpty() && query_ != completed_; }

const QList<Commit>& RevisionList::shownList() const { return query_.isEmpty() ? commits_ : results_; }

void RevisionList::setPage(int page) {
  // Only the lower end is bounded here. At the upper end the disabled Next button stops the user,
  // and revisionSlice() gives an empty page to any caller that goes further.
  page_ = std::max(page, 0);
  present();
}

void RevisionList::search(const QString& query) {
  // The query and page are set before the search starts, because waiting() and present() read
  // them.
  query_ = query;
  page_ = 0;
  if (query_.isEmpty()) {
    // completed_ and results_ stay as they are. Entering the same text again shows them at once,
    // which is right because commits_ never changes.
    search_.cancel();
  } else {
    // The task works on its own copies of the commits and the text, so it does not read the widget
    // from another thread.
    search_.start(
        query_, Pool::Compute,
        [commits = commits_, query](const Task& task) { return matchingRevisions(commits, query, task); },
        [this, query](QList<Commit> found) {
          // The results and the text they answer are stored together before present(); without the
          // new completed_ it would go on showing the spinner.
          results_ = std::move(found);
          completed_ = query;
          present();
        });
  }
  present();
}

void RevisionList::present() {
  body_->setCurrentIndex(waiting() ? 1 : 0);
  // The rows and pager keep their old content behind the spinner, and the answer calls present()
  // again.
  if (waiting()) return;
  const QList<Commit>& shown = shownList();
  const RevisionSlice slice = revisionSlice(shown.size(), page_);
  // The model gets the slice alone, so its row numbers count from the start of the page, not of
  // the list.
  model_->setRows(shown.mid(slice.start, slice.size));
  list_->scrollToTop();
  previous_->setEnabled(slice.previous);
  next_->setEnabled(slice.next);
  pagerText_->setText(revisionPagerText(shown.size(), page_));
}

void RevisionList::submit() {
  if (waiting()) return;
  const QList<Commit>& shown = shownList();
  const RevisionSlice slice = revisionSlice(shown.size(), page_);
  // True for an empty list and for a page past the end, where there is no first row to choose.
  if (slice.start == shown.size()) return;
  choose(shown.at(slice.start).Hash);
}

void RevisionList::choose(const QString& hash) {
  if (!select_) return;
  // The callback is taken out before it runs, so a second call finds select_ empty and returns; a
  // double click would otherwise report twice. The local copy also keeps the callable alive while
  // it closes this popup.
  const auto select = std::exchange(select_, nullptr);
  select(hash);
}

// The title is created as a child of the button, so button_ has to stay declared before title_ in
// the class.
RevisionPicker::RevisionPicker(const QString& label, QList<Commit> commits, std::function<void(const QString&)> choose,
                               QWidget* parent)
    : QWidget(parent),
      commits_(std::move(commits)),
      choose_(std::move(choose)),
      button_(new QPushButton(this)),
      title_(new ElidedLabel(revisionTitle(nullptr), Qt::ElideRight, button_)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(label, this);
  caption->setFixedWidth(kLabelWidth);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(caption);

  button_->setObjectName(QStringLiteral("revisionButton"));
  button_->setAccessibleName(label);
  // Narrow enough that both pickers fit beside the inspector in a small window.
  button_->setMinimumWidth(120);
  auto* inside = new QHBoxLayout(button_);
  inside->setContentsMargins(8, 0, 6, 0);
  inside->addWidget(title_, 1);
  auto* chevron = new QLabel(button_);
  // The pixmap's colour and pixel ratio are fixed when it is made, so the drawing sits in a
  // callback that can be run again.
  followPalette(chevron, [chevron] {
    chevron->setPixmap(symbolPixmap(QStringLiteral("chevron.down"), 14, chevron->palette().color(QPalette::ButtonText),
                                    chevron->devicePixelRatioF()));
  });
  inside->addWidget(chevron);
  button_->setMinimumHeight(button_->sizeHint().height());
  connect(button_, &QPushButton::clicked, this, &RevisionPicker::open);
  row->addWidget(button_, 1);
}

void RevisionPicker::setSelected(const Commit* selected) {
  title_->setText(revisionTitle(selected));
  button_->setToolTip(title_->text());
}

QString RevisionPicker::buttonText() const { return title_->text(); }

void RevisionPicker::open() {
  // The pointer is null once an earlier popup has been deleted; one that is still there is closed
  // before it is replaced.
  if (list_) list_->close();
  list_ = new RevisionList(
      commits_,
      [this](const QString& hash) {
        // The popup goes first, so the receiver of the choice runs with it closed. Deletion on
        // close is deferred, which lets the popup's own choose() finish.
        if (list_) list_->close();
        if (choose_) choose_(hash);
      },
      this);
  QPoint place = button_->mapToGlobal(QPoint(0, button_->height() + 4));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    // On a screen from 0 to 1919 a button at 1500 gets its popup at 1919 - 540 = 1379. The inner
    // max() keeps the upper bound from dropping below the lower on a screen narrower than the
    // popup, which std::clamp does not allow.
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - kWidth)));
    // When the popup would reach below the screen it goes above the button: with the button's top
    // at 900 it starts at 900 - 410 - 4 = 486.
    if (place.y() + kHeight > room.bottom()) place.setY(button_->mapToGlobal(QPoint(0, 0)).y() - kHeight - 4);
  }
  list_->move(place);
  list_->show();
}
