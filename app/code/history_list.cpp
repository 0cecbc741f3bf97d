/*
 * Lists commits page by page in a tree, with the buttons of each row painted by the delegate
 * instead of being widgets. Data flows from commits_ through relist, which narrows them to
 * filterPath_ in listed_, to showPage, which hands one page to the model. Clicks reach the
 * delegate's editorEvent, keys and menus the event filter; both end in the same public actions,
 * which turn a row into a request or a selection on the store. A changed path comes back through
 * storeChanged and starts the list again at its first page.
 */
#include "code/history_list.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

#include "core/pages.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/list_look.h"
#include "kit/row_buttons.h"
#include "kit/type_scale.h"

namespace {

constexpr int lineGap = 5;
constexpr int rowPadding = 5;
constexpr int trailing = 8;

// Positions in the list buttonsOf builds, compared with the hit of rowButtonAt. The second button
// of a row may be absent; being last, it leaves the first at 0.
enum CommitButton { patchButton, travelButton };
enum ChangeButton { diffButton, beforeButton };

QFont buttonFont() { return fontFor(TextStyle::callout); }

}  // namespace

// Draws commit and change rows with their buttons and turns clicks on them
// into the list's actions; a click elsewhere on a commit row opens or closes it.
class HistoryDelegate : public QStyledItemDelegate {
 public:
  HistoryDelegate(History& history, QTreeView& view) : QStyledItemDelegate(&view), history_(history), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* model = history_.model();
    painter->save();
    if (option.state & QStyle::State_Selected) {
      painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    } else if (option.state & QStyle::State_MouseOver) {
      QColor wash = option.palette.color(QPalette::Text);
      wash.setAlphaF(0.05f);
      painter->fillRect(option.rect, wash);
    }
    const QColor text = option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                              : option.palette.color(QPalette::Text);
    const QColor second = option.state & QStyle::State_Selected ? text : secondary(option.palette);
    const auto buttons = buttonsOf(index);
    // The buttons are placed from the right edge, and editorEvent computes the same rectangles
    // from the same arguments; a difference would put the clicks beside the drawn buttons.
    const auto rects = rowButtonRects(buttons, option.rect, option.rect.right() - trailing, buttonFont());
    // Texts end 12 pixels before the first button: with its left edge at 500 they end at 488.
    const int textRight = (rects.isEmpty() ? option.rect.right() - trailing : rects.first().left()) - 12;
    const int hovered = hoveredButton(option, rects);

    if (model->isCommit(index)) {
      int y = option.rect.top() + rowPadding;
      const int x = option.rect.left() + 4;
      const int width = std::max(0, textRight - x);
      // Each call draws one line at y and moves y down by the height it took plus lineGap;
      // sizeHint adds up the same three lines.
      const auto line = [&](const QFont& font, const QColor& color, const QString& value) {
        y += paintElidedLine(painter, font, color, value, {x, y}, width) + lineGap;
      };
      line(fontFor(TextStyle::headline, QFont::DemiBold), text, index.data(Qt::DisplayRole).toString());
      line(fontFor(TextStyle::caption), second, index.data(HistoryModel::MetaRole).toString());
      line(fontFor(TextStyle::caption), text, index.data(HistoryModel::CountsRole).toString());
    } else {
      const QFont pathFont = fontFor(TextStyle::body);
      const QFontMetrics metrics(pathFont);
      const QRect path = pathRect(option, index);
      painter->setFont(pathFont);
      QFont shown = pathFont;
      shown.setUnderline(path.contains(cursorIn(option)));
      painter->setFont(shown);
      painter->setPen(option.state & QStyle::State_Selected ? text : tint(option.palette));
      const QFont countsFont = fontFor(TextStyle::callout, true);
      const QString counts = index.data(HistoryModel::CountsRole).toString();
      const int countsWidth = QFontMetrics(countsFont).horizontalAdvance(counts);
      // The counts keep their full width and the path gives way: with textRight at 488 and counts
      // of 60 pixels, it ends at 488 - 60 - 12 = 416 at the latest, elided in the middle so that
      // both its ends stay visible.
      const int pathRight = std::min(path.left() + path.width(), textRight - countsWidth - 12);
      painter->drawText(QRect(path.left(), option.rect.top(), std::max(0, pathRight - path.left()), option.rect.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                           std::max(0, pathRight - path.left())));
      painter->setFont(countsFont);
      painter->setPen(second);
      painter->drawText(QRect(textRight - countsWidth, option.rect.top(), countsWidth, option.rect.height()),
                        Qt::AlignRight | Qt::AlignVCenter, counts);
    }
    paintRowButtons(painter, option, buttons, rects, hovered, buttonFont());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (history_.model()->isCommit(index)) {
      // Three lines have two gaps between them: with a headline of 20 and captions of 15, that is
      // 10 + 20 + 30 + 10 = 70. A line added in paint needs its height here as well.
      const int height = 2 * rowPadding + QFontMetrics(fontFor(TextStyle::headline)).height() +
                         2 * QFontMetrics(fontFor(TextStyle::caption)).height() + 2 * lineGap;
      return {option.rect.width(), height};
    }
    return {option.rect.width(), QFontMetrics(buttonFont()).height() + 16};
  }

  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const std::optional<QPoint> released = leftRelease(event);
    if (!released) return false;
    const QPoint at = *released;
    const auto buttons = buttonsOf(index);
    const int hit =
        rowButtonAt(rowButtonRects(buttons, option.rect, option.rect.right() - trailing, buttonFont()), at);
    const bool commit = history_.model()->isCommit(index);
    // Copies: an action may rebuild the model under this index.
    const QPersistentModelIndex target(index);
    if (commit) {
      if (hit == patchButton) history_.patch(target);
      else if (hit == travelButton) history_.travel(target);
      else view_.setExpanded(target, !view_.isExpanded(target));
      return true;
    }
    // The buttons are tested before the path, as the rectangle of a long path is not shortened and
    // can reach under them. Returning false for the rest of the row leaves the click to the view.
    if (hit == diffButton) history_.diff(target);
    else if (hit == beforeButton) history_.before(target);
    else if (pathRect(option, index).contains(at)) history_.selectChange(target);
    else return false;
    return true;
  }

 private:
  QList<RowButton> buttonsOf(const QModelIndex& index) const {
    if (history_.model()->isCommit(index)) {
      QList<RowButton> buttons{{QStringLiteral("Patch"), {}}};
      if (index.data(HistoryModel::TravelRole).toBool()) buttons.append({{}, QStringLiteral("clock.arrow.circlepath")});
      return buttons;
    }
    QList<RowButton> buttons{{QStringLiteral("Diff"), {}}};
    if (index.data(HistoryModel::BeforeRole).toBool()) buttons.append({QStringLiteral("Before"), {}});
    return buttons;
  }

  // Where a change row's path is drawn, the target of its click.
  QRect pathRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Rounded up: a width rounded down would elide the whole path.
    const QFontMetricsF metrics(fontFor(TextStyle::body));
    const int width = int(std::ceil(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString())));
    return QRect(option.rect.left() + 4, option.rect.top(), width, option.rect.height());
  }

  QPoint cursorIn(const QStyleOptionViewItem& option) const {
    // (-1, -1) stands for a pointer that is not on this row. The real position is global and is
    // mapped to the viewport, whose coordinates option.rect uses.
    if (!(option.state & QStyle::State_MouseOver)) return {-1, -1};
    return view_.viewport()->mapFromGlobal(QCursor::pos());
  }

  int hoveredButton(const QStyleOptionViewItem& option, const QList<QRect>& rects) const {
    return rowButtonAt(rects, cursorIn(option));
  }

  History& history_;
  QTreeView& view_;
};

History::History(Store& s, const Report& r, QWidget* parent) : History(s, r.Commits, true, parent) {}

History::History(Store& s, const QList<Commit>& commits, bool filter, QWidget* parent)
    : Page(PageId::CommitHistory, s, parent), commits_(commits), filter_(filter) {
  // build comes first, since relist fills the widgets it makes; filterPath_ must be set by then
  // too, as relist filters by it.
  build();
  filterPath_ = filter_ ? store().path() : QString();
  relist();
}

void History::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);

  clear_ = new QPushButton(this);
  clear_->setObjectName(QStringLiteral("clearFilter"));
  // Clears the path in the store, not here; storeChanged then finds it different and relists.
  connect(clear_, &QPushButton::clicked, this, [this] { store().setPath(QString()); });
  layout->addWidget(clear_, 0, Qt::AlignLeft);

  pager_ = new QWidget(this);
  auto* pagerLayout = new QHBoxLayout(pager_);
  pagerLayout->setContentsMargins(0, 0, 0, 0);
  previous_ = new QPushButton(QStringLiteral("Previous"), pager_);
  pagerText_ = new QLabel(pager_);
  pagerText_->setFont(fontFor(TextStyle::callout, true));
  next_ = new QPushButton(QStringLiteral("Next"), pager_);
  pagerLayout->addWidget(previous_);
  pagerLayout->addWidget(pagerText_);
  pagerLayout->addWidget(next_);
  pagerLayout->addStretch();
  connect(previous_, &QPushButton::clicked, this, [this] { showPage(paging_.shown - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showPage(paging_.shown + 1); });
  layout->addWidget(pager_);

  model_ = new HistoryModel(this);
  list_ = new QTreeView(this);
  list_->setObjectName(QStringLiteral("commits"));
  list_->setModel(model_);
  list_->setHeaderHidden(true);
  list_->setUniformRowHeights(false);
  // The delegate toggles a commit when the button is released, so the tree's own double click
  // would toggle it once more.
  list_->setExpandsOnDoubleClick(false);
  // Without tracking, moves arrive only while a button is held, and eventFilter could not repaint
  // the hovered row.
  list_->setMouseTracking(true);
  list_->setAttribute(Qt::WA_Hover);
  list_->viewport()->setAttribute(Qt::WA_Hover);
  // Mouse moves go to the viewport and keys to the list, so the filter watches both.
  list_->viewport()->installEventFilter(this);
  list_->installEventFilter(this);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  delegate_ = new HistoryDelegate(*this, *list_);
  list_->setItemDelegate(delegate_);
  layout->addWidget(list_, 1);
}

QString History::root() const { return store().report() ? store().report()->Root : QString(); }

void History::setCommits(const QList<Commit>& commits) {
  const QString before = commits_.isEmpty() ? QString() : commits_.first().Hash;
  const QString after = commits.isEmpty() ? QString() : commits.first().Hash;
  // The second test tells an empty list from one whose first commit has an empty hash. Commits
  // added behind the same first one keep the page.
  const bool firstChanged = before != after || commits_.isEmpty() != commits.isEmpty();
  commits_ = commits;
  if (firstChanged) page_ = 0;
  listedWith_ = nullptr;
  relist();
}

void History::storeChanged() {
  const QString path = filter_ ? store().path() : QString();
  const Index* index = store().index().get();
  // An unfiltered list is kept when a new index arrives; a filtered one is rebuilt, on the same
  // page, once the index's address differs from the one last listed with. With the filter off,
  // path and filterPath_ are both empty, so this returns each time.
  if (path == filterPath_ && (path.isEmpty() || index == listedWith_)) return;
  if (path != filterPath_) page_ = 0;
  filterPath_ = path;
  relist();
}

void History::relist() {
  listedWith_ = store().index().get();
  listed_ = listedCommits(listedWith_, commits_, filterPath_);
  clear_->setVisible(!filterPath_.isEmpty());
  clear_->setText(QStringLiteral("Clear filter \u00b7 ") + filterPath_);
  showPage(page_);
}

void History::showPage(int page) {
  page_ = page;
  // page_ is the page asked for, paging_.shown the one historyPaging settled on; Previous and Next
  // step from the latter.
  paging_ = historyPaging(listed_.size(), page_);
  pager_->setVisible(paging_.pager());
  pagerText_->setText(paging_.text(QStringLiteral("commits")));
  previous_->setEnabled(paging_.hasPrevious());
  next_->setEnabled(paging_.hasNext());
  // mid stops at the end of the list: at 200 a page, 450 commits leave 50 for the third.
  model_->setCommits(listed_.mid(paging_.start(), historyPageSize), store().index());
  list_->scrollToTop();
}

void History::patch(const QModelIndex& index) {
  if (const Commit* commit = model_->commitAt(index)) {
    // A copy, because the pointer leads into the model's data and show may cause the model to be
    // refilled; the other actions pass on a copied hash or path likewise.
    const Commit copy = *commit;
    store().show(copy.Message, patchRequest(root(), copy));
  }
}

void History::travel(const QModelIndex& index) {
  if (const Commit* commit = model_->commitAt(index)) store().travel(QString(commit->Hash));
}

void History::selectChange(const QModelIndex& index) {
  if (const Change* change = model_->changeAt(index)) store().select(QString(change->Path));
}

void History::diff(const QModelIndex& index) {
  const Commit* commit = model_->commitAt(index);
  const Change* change = model_->changeAt(index);
  if (!commit || !change) return;
  // One index gives both the change and its commit. The request is built while the pointers are
  // still valid, before show runs.
  const QStringList request = diffRequest(root(), *commit, *change);
  store().show(QString(change->Path), request);
}

void History::before(const QModelIndex& index) {
  const Commit* commit = model_->commitAt(index);
  const Change* change = model_->changeAt(index);
  if (!commit || !change) return;
  // beforeRequest may give no request, and then nothing is shown.
  if (const auto request = beforeRequest(root(), *commit, *change)) store().show(QString(change->Path), *request);
}

QList<std::pair<QString, std::function<void()>>> History::rowActions(const QModelIndex& index) {
  QList<std::pair<QString, std::function<void()>>> actions;
  // The actions may run later, from an open menu, when rows have moved; a persistent index follows
  // its row, a plain one would not.
  const QPersistentModelIndex target(index);
  if (model_->isCommit(index)) {
    actions.append({QStringLiteral("Patch"), [this, target] { patch(target); }});
    if (index.data(HistoryModel::TravelRole).toBool())
      actions.append({pageTitle(PageId::TimeMachine), [this, target] { travel(target); }});
  } else if (model_->changeAt(index)) {
    // First in the list, so Return on a change row selects its path; on a commit row it opens the
    // patch.
    actions.append({index.data(Qt::DisplayRole).toString(), [this, target] { selectChange(target); }});
    actions.append({QStringLiteral("Diff"), [this, target] { diff(target); }});
    if (index.data(HistoryModel::BeforeRole).toBool())
      actions.append({QStringLiteral("Before"), [this, target] { before(target); }});
  }
  return actions;
}

void History::offerActions(const QModelIndex& index, const QPoint& at) {
  const auto actions = rowActions(index);
  if (actions.isEmpty()) return;
  QMenu menu(this);
  for (const auto& [title, run] : actions) connect(menu.addAction(title), &QAction::triggered, this, run);
  // exec returns when the menu closes, so a menu on the stack lasts long enough for the user to
  // choose.
  menu.exec(at);
}

bool History::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = list_->currentIndex();
    if (current.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      const auto actions = rowActions(current);
      if (!actions.isEmpty()) actions.first().second();
      // Return is consumed even when the row has no action, so the tree does not handle it as
      // well.
      return true;
    }
    if (current.isValid() && key->keyCombination() == (Qt::SHIFT | Qt::Key_F10)) {
      offerActions(current, list_->viewport()->mapToGlobal(list_->visualRect(current).center()));
      return true;
    }
  }
  // The menu key offers the current row's buttons, a right click those of the row under it.
  if (event->type() == QEvent::ContextMenu && (watched == list_ || watched == list_->viewport())) {
    const auto* menu = static_cast<QContextMenuEvent*>(event);
    const bool keyboard = menu->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = keyboard ? list_->currentIndex() : list_->indexAt(menu->pos());
    const QPoint at = keyboard ? list_->viewport()->mapToGlobal(list_->visualRect(index).center()) : menu->globalPos();
    offerActions(index, at);
    return true;
  }
  // Row buttons light up under the pointer: repaint the row it moves over.
  if (watched == list_->viewport() && event->type() == QEvent::MouseMove) {
    const QModelIndex index = list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    // Repainting that one row is enough to move the light between its buttons.
    if (index.isValid()) list_->viewport()->update(list_->visualRect(index));
  }
  return Page::eventFilter(watched, event);
}
