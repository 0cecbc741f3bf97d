/*
 * Turns the store's path into a request for that file's revisions and shows the answer as a chart,
 * a summary line and a list. Control runs from request() through apply() to present(), which picks
 * one of three stacked views, and summarise() then fills in what depends on the selection. Clicks
 * on the list, the chart and the largest-change button meet in setSelection(), which keeps the
 * current revision by hash. The delegate paints the list entries and sends clicks on their buttons
 * back to the page. Positions in rows_ and rows in the model are different numbers, since the
 * model leaves out revisions without an indexed commit.
 */
#include "analysis/file_timeline.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "analysis/timeline_chart.h"
#include "core/outcome.h"
#include "core/presentation.h"
#include "core/runner.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/dot.h"
#include "kit/elided_label.h"
#include "kit/file_chooser.h"
#include "kit/follow_palette.h"
#include "kit/list_look.h"
#include "kit/panel.h"
#include "kit/row_buttons.h"
#include "kit/segmented_picker.h"
#include "kit/spinner.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

constexpr int padding = 5;  // above and below an entry
constexpr int spacing = 5;  // between its lines
constexpr int trailing = 8;

enum Button { sourceButton, diffButton, snapshotButton };

QFont buttonFont() { return fontFor(TextStyle::caption); }
QFont messageFont() { return fontFor(TextStyle::body, QFont::Bold); }
QFont renameFont() { return fontFor(TextStyle::caption, true); }
int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }
// The button line is as tall as the taller of its caption text and its buttons, which get 8 more
// than their font's height.
int buttonLine() { return std::max(lineHeight(fontFor(TextStyle::caption)), lineHeight(buttonFont()) + 8); }

// The order here fixes what a hit position means. Only the first button is optional, and
// editorEvent() relies on that to turn a position into a Button value.
QList<RowButton> buttonsOf(const QModelIndex& index) {
  QList<RowButton> buttons;
  if (index.data(TimelineModel::SourceRole).toBool()) buttons.append({QStringLiteral("Source"), {}});
  buttons.append({QStringLiteral("Diff"), {}});
  buttons.append({QStringLiteral("Snapshot"), {}});
  return buttons;
}

QLabel* secondaryLabel(const QString& text = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  followColor(label, secondary);
  return label;
}

}  // namespace

// Paints a revision's three lines and turns clicks on its buttons into the
// page's actions; a click elsewhere selects the entry.
class RevisionDelegate : public QStyledItemDelegate {
 public:
  // The view becomes the delegate's parent and so deletes it; setItemDelegate() alone takes no
  // ownership.
  RevisionDelegate(FileTimeline& page, QListView& view) : QStyledItemDelegate(&view), page_(page), view_(view) {}

  // Works down from the top of the entry, moving y past each line. The steps must add up to the
  // height that sizeHint() reports, or the buttons are painted in one place and clicked in
  // another.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = option.palette;
    const bool dark = isDark(colors);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
      QColor wash = colors.color(QPalette::Highlight);
      wash.setAlphaF(0.22f);
      painter->fillRect(option.rect, wash);
    } else if (option.state & QStyle::State_MouseOver) {
      QColor wash = colors.color(QPalette::Text);
      wash.setAlphaF(0.05f);
      painter->fillRect(option.rect, wash);
    }
    const QColor text = colors.color(QPalette::Text);
    const QColor second = secondary(colors);
    const int left = option.rect.left() + 8;
    const int right = option.rect.right() - trailing;
    int y = option.rect.top() + padding;

    // Line 1: kind, message, added and deleted lines.
    const QFont body = fontFor(TextStyle::body);
    const QFont bold = messageFont();
    const QString label = index.data(TimelineModel::LabelRole).toString();
    const QString add = index.data(TimelineModel::AddRole).toString();
    const QString del = index.data(TimelineModel::DelRole).toString();
    const int height1 = std::max(lineHeight(body), lineHeight(bold));
    const QFontMetrics bodyMetrics(body);
    const int delWidth = bodyMetrics.horizontalAdvance(del);
    const int addWidth = bodyMetrics.horizontalAdvance(add);
    const int labelWidth = bodyMetrics.horizontalAdvance(label);
    painter->setFont(body);
    // Kinds without a colour of their own fall back to the secondary colour.
    painter->setPen(kindColor(index.data(TimelineModel::KindRole).toString(), dark).value_or(second));
    painter->drawText(QRect(left, y, labelWidth, height1), Qt::AlignLeft | Qt::AlignVCenter, label);
    painter->setPen(systemColor(SystemColor::Red, dark));
    painter->drawText(QRect(right - delWidth, y, delWidth, height1), Qt::AlignRight | Qt::AlignVCenter, del);
    painter->setPen(systemColor(SystemColor::Green, dark));
    painter->drawText(QRect(right - delWidth - 8 - addWidth, y, addWidth, height1), Qt::AlignRight | Qt::AlignVCenter,
                      add);
    const int messageLeft = left + labelWidth + 8;
    // The 24 is the gap of 8 between the two counts plus 16 before them. With left 8, right 500,
    // and widths of 60 for the label, 30 for the added and 20 for the deleted count, the message
    // starts at 76, is 350 wide and ends at 426, while the added count starts at 442. In a narrow
    // view the width stops at 0 instead of turning negative.
    const int messageWidth = std::max(0, right - delWidth - addWidth - 24 - messageLeft);
    painter->setFont(bold);
    painter->setPen(text);
    painter->drawText(QRect(messageLeft, y, messageWidth, height1), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(index.data(TimelineModel::MessageRole).toString(),
                                                    Qt::ElideRight, messageWidth));
    y += height1 + spacing;

    // Line 2: the rename.
    const QString rename = index.data(TimelineModel::RenameRole).toString();
    if (!rename.isEmpty()) {
      const QFont mono = renameFont();
      painter->setFont(mono);
      painter->setPen(text);
      // Elided in the middle, so that the start of the old path and the end of the new one stay
      // readable.
      painter->drawText(QRect(left, y, right - left, lineHeight(mono)), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(mono).elidedText(rename, Qt::ElideMiddle, right - left));
      y += lineHeight(mono) + spacing;
    }

    // Line 3: author dot, date and author, buttons.
    const QRect band(option.rect.left(), y, option.rect.width(), buttonLine());
    const auto buttons = buttonsOf(index);
    const auto rects = rowButtonRects(buttons, band, right, buttonFont());
    painter->setPen(Qt::NoPen);
    painter->setBrush(index.data(TimelineModel::ColorRole).value<QColor>());
    // Three above the centre row and three below it give the dot its height of 7.
    painter->drawEllipse(QRectF(left, band.center().y() - 3, 7, 7));
    const QFont caption = fontFor(TextStyle::caption);
    const int metaLeft = left + 7 + 6;
    // The text takes what the buttons leave, less a gap of 12. Taking the first rectangle relies
    // on buttonsOf() returning at least the two fixed buttons.
    const int metaWidth = std::max(0, rects.first().left() - 12 - metaLeft);
    painter->setFont(caption);
    painter->setPen(second);
    painter->drawText(QRect(metaLeft, band.top(), metaWidth, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(caption).elidedText(index.data(TimelineModel::MetaRole).toString(),
                                                       Qt::ElideRight, metaWidth));
    paintRowButtons(painter, option, buttons, rects, rowButtonAt(rects, cursorIn(option, view_)), buttonFont());
    painter->restore();
  }

  // Gives entries one of two heights, with or without the rename line. The sum repeats the steps
  // of paint(), so a change to one needs the same change in the other.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    int height = 2 * padding + std::max(lineHeight(fontFor(TextStyle::body)), lineHeight(messageFont())) + spacing +
                 buttonLine();
    if (!index.data(TimelineModel::RenameRole).toString().isEmpty()) height += lineHeight(renameFont()) + spacing;
    return {option.rect.width(), height};
  }

  // Recomputes the button rectangles from the option and index, as nothing is kept from painting.
  // False leaves the event to the view, which is how a click beside the buttons still selects the
  // entry; the action itself runs on release.
  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const auto buttons = buttonsOf(index);
    const int hit = rowButtonAt(rowButtonRects(buttons, buttonBand(option, index), option.rect.right() - trailing,
                                               buttonFont()),
                                mouse->position().toPoint());
    if (hit < 0) return false;
    if (event->type() == QEvent::MouseButtonPress) return true;  // a button press selects nothing
    const int row = index.row();
    const bool hasSource = buttons.size() == 3;
    // Without a Source button the positions move up by one: hit 0 is then Diff, which is 1 in the
    // enum.
    const int button = hasSource ? hit : hit + 1;
    if (button == sourceButton) page_.source(row);
    else if (button == diffButton) page_.diff(row);
    else page_.snapshot(row);
    return true;
  }

 private:
  // Measures upwards from the entry's end. With a first line of 20, a button line of 24 and no
  // rename, the height is 10 + 20 + 5 + 24 = 59 and the band starts at 59 - 5 - 24 = 30, just
  // where paint() arrives with 5 + 20 + 5.
  QRect buttonBand(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int height = buttonLine();
    return QRect(option.rect.left(), option.rect.top() + sizeHint(option, index).height() - padding - height,
                 option.rect.width(), height);
  }


  FileTimeline& page_;
  QListView& view_;
};

FileTimeline::FileTimeline(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::FileTimeline, s, parent),
      r_(r),
      path_(new ElidedLabel),
      body_(new QStackedWidget),
      empty_(new UnavailableView(QStringLiteral("No file history"), QStringLiteral("doc"), QString())),
      measure_(new SegmentedPicker({QStringLiteral("Physical lines"), QStringLiteral("Monthly changes")})),
      counts_(secondaryLabel()),
      chart_(new TimelineChart),
      authorDot_(new Dot({}, 9)),
      author_(new QLabel),
      date_(new QLabel),
      lines_(new QLabel),
      largest_(new QPushButton),
      model_(new TimelineModel(this)),
      list_(new QListView) {
  track(jobs_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->addWidget(new FileChooser(r_.Files, [this](const QString& path) { store().select(path); }));
  path_->setFont(fontFor(TextStyle::body, true));
  header->addWidget(path_, 1);
  auto* firstParent = secondaryLabel(QStringLiteral("First parent"));
  firstParent->setFont(fontFor(TextStyle::caption));
  header->addWidget(firstParent);
  column->addLayout(header);

  auto* waiting = new QWidget;
  auto* centre = new QVBoxLayout(waiting);
  centre->addStretch(1);
  centre->addWidget(new Spinner(20), 0, Qt::AlignHCenter);
  centre->addStretch(1);

  auto* card = new QWidget;
  auto* chartColumn = new QVBoxLayout(card);
  chartColumn->setContentsMargins(12, 12, 12, 12);
  chartColumn->setSpacing(8);
  auto* measureRow = new QHBoxLayout;
  measure_->setFixedWidth(265);
  measure_->setAccessibleName(QStringLiteral("Measure"));
  measureRow->addWidget(measure_);
  measureRow->addStretch(1);
  measureRow->addWidget(counts_);
  chartColumn->addLayout(measureRow);
  chartColumn->addWidget(chart_);
  auto* summary = new QHBoxLayout;
  summary->setSpacing(8);
  summary->addWidget(authorDot_);
  // An author string can hold angle brackets, which automatic text detection might take for
  // markup.
  author_->setTextFormat(Qt::PlainText);
  summary->addWidget(author_);
  summary->addWidget(date_);
  QFont bold = lines_->font();
  bold.setBold(true);
  lines_->setFont(bold);
  summary->addWidget(lines_);
  summary->addStretch(1);
  summary->addWidget(largest_);
  chartColumn->addLayout(summary);

  list_->setObjectName(QStringLiteral("revisions"));
  list_->setModel(model_);
  list_->setItemDelegate(new RevisionDelegate(*this, *list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Ten thousand entries of two heights: laid out a batch at a time, not all before the first paint.
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(200);
  plainList(list_);

  auto* content = new QWidget;
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  contentColumn->setSpacing(12);
  contentColumn->addWidget(panel(card));
  contentColumn->addWidget(list_, 1);

  // The order of these three sets the indexes that present() uses: 0 while waiting, 1 for the
  // content, 2 for the empty view.
  body_->addWidget(waiting);
  body_->addWidget(content);
  body_->addWidget(empty_);
  column->addWidget(body_, 1);

  connect(measure_, &SegmentedPicker::chosen, this, [this](int index) { setMonthly(index == 1); });
  connect(chart_, &TimelineChart::dateChanged, this, &FileTimeline::setSelectedDate);
  connect(largest_, &QPushButton::clicked, this, [this] {
    // largestRevision() returns 0 for an empty list too, so the check has to come before the
    // subscript.
    if (!rows_.isEmpty()) setSelection(rows_[largestRevision(rows_)].revision.Hash);
  });
  // Carries the user's choice in the list to the page. The other direction, in setSelection(),
  // blocks this signal so that the two do not call each other.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (index.isValid()) setSelection(model_->rowAt(index.row()).revision.Hash);
  });

  // Comes last because it may call present() at once, which needs the widgets and the stack in
  // place.
  request();
}

void FileTimeline::storeChanged() { request(); }

void FileTimeline::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  if (event->spontaneous()) return;
  const QString path = store().path();
  // A selected file stays as it is; only an empty path or a folder, which ends in a slash, gets
  // replaced.
  if (!path.isEmpty() && !path.endsWith(u'/')) return;
  QString first;
  for (const File& file : r_.Files)
    if (file.Path.startsWith(path)) {
      first = file.Path;
      break;
    }
  store().setPath(first);
  request();  // at once, so the page is busy before anyone looks
}

// Can be called as often as needed: the path label is refreshed each time, but a path that was
// already requested goes no further. This also means that a failed request is not repeated until
// another path has been asked for.
void FileTimeline::request() {
  const QString path = store().path();
  path_->setText(path);
  path_->setToolTip(path);
  // The optional tells "nothing asked yet" from "asked for the empty path", so the first call gets
  // through even with an empty path.
  if (requested_ && *requested_ == path) return;
  requested_ = path;
  rows_.clear();
  failure_.clear();
  selection_.reset();
  if (path.isEmpty() || path.endsWith(u'/')) {
    // The job of the previous path must not deliver its rows after the page has turned to a folder
    // or to nothing.
    jobs_.cancel();
    busy_ = false;
    return present();
  }
  busy_ = true;
  present();
  jobs_.start(QStringList{r_.Root, r_.Tip, path}.join(u'\n'), Pool::Engine,
              [arguments = QStringList{QStringLiteral("timeline"), r_.Root, r_.Tip, path}](const Task& task) {
                return attempt([&] { return fetch(arguments, task); });
              },
              [this](const Outcome<Report>& outcome) { apply(outcome); });
}

void FileTimeline::apply(const Outcome<Report>& answer) {
  // Holding the shared pointer keeps the index alive while its lookup is read, even if the store
  // takes a new one.
  const std::shared_ptr<const Index> index = store().index();
  if (answer.ok() && index)
    rows_ = timelineRows(answer.value().Revisions.value_or(QList<Revision>()), index->lookup);
  else if (!answer.ok())
    failure_ = answer.error().description;
  // Has to be cleared before present(), which otherwise goes on showing the waiting view.
  busy_ = false;
  present();
}

// Chooses the view from busy_ first and rows_ second. Everything after the empty check may index
// rows_ freely.
void FileTimeline::present() {
  if (busy_) {
    body_->setCurrentIndex(0);
    return;
  }
  if (rows_.isEmpty()) {
    empty_->setDescription(failure_.isEmpty() ? QStringLiteral("Select a file with first-parent history.")
                                              : failure_);
    model_->setRows({});
    body_->setCurrentIndex(2);
    return;
  }
  counts_->setText(QStringLiteral("%1 revisions · %2 authors").arg(rows_.size()).arg(authorCount(rows_)));
  const qsizetype largest = largestRevision(rows_);
  largest_->setText(QStringLiteral("Largest change · %1 lines")
                        .arg(rows_[largest].revision.Add + rows_[largest].revision.Del));
  model_->setRows(rows_);
  chart_->setRows(rows_);
  chart_->setMonthly(monthly_);
  body_->setCurrentIndex(1);
  // Runs after the chart has its rows, because it hands the chart a position within them.
  summarise();
}

void FileTimeline::summarise() {
  if (rows_.isEmpty()) return;
  // This is a position in rows_, which the chart shares, and not a row of the list's model.
  // Without a selection, or with one that is not found, it is 0.
  const qsizetype current = currentRevision(rows_, selection_);
  const TimelineRow& row = rows_[current];
  chart_->setCurrent(current);
  // A revision missing from the index has no commit and so no author to show; hiding both widgets
  // also keeps the previous author from standing there.
  authorDot_->setVisible(bool(row.commit));
  author_->setVisible(bool(row.commit));
  if (row.commit) {
    authorDot_->setColor(ownerColor(row.commit->Author));
    author_->setText(shortAuthor(row.commit->Author));
    author_->setToolTip(row.commit->Author);
  }
  date_->setText(date(row.commit.get()));
  // A negative count marks a revision whose line count is not known, while 0 is shown as a real
  // count.
  lines_->setText(row.revision.Lines < 0 ? QStringLiteral("LOC unavailable")
                                         : QStringLiteral("%1 lines").arg(row.revision.Lines));
}

// Updates the summary first and then the list, since a revision without an indexed commit can be
// current in the chart but has no list row to move to.
void FileTimeline::setSelection(const std::optional<QString>& hash) {
  selection_ = hash;
  summarise();
  const int row = hash ? model_->rowOf(*hash) : -1;
  if (row < 0) return;
  const QModelIndex index = model_->index(row);
  if (list_->currentIndex() != index) {
    // Blocking stops the currentChanged handler from calling back in here. It also keeps the view
    // from hearing of the change, so the viewport is repainted by hand.
    const QSignalBlocker quiet(list_->selectionModel());
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->viewport()->update();
  }
  list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FileTimeline::setMonthly(bool monthly) {
  measure_->setCurrent(monthly ? 1 : 0);
  monthly_ = monthly;
  chart_->setMonthly(monthly);
}

void FileTimeline::setSelectedDate(const std::optional<QDateTime>& date) {
  selectedDate_ = date;
  if (!date) return;
  // Gives -1 when there are no rows, for example while a request is under way.
  const qsizetype nearest = nearestRevision(rows_, *date);
  if (nearest >= 0) setSelection(rows_[nearest].revision.Hash);
}

// The row counts within the model, as the delegate's clicks do; using it on rows_ would hit the
// wrong revision once a row has been left out.
void FileTimeline::source(int row) {
  const Revision& revision = model_->rowAt(row).revision;
  store().show(revision.Path, sourceArguments(r_.Root, revision));
}

void FileTimeline::diff(int row) {
  // The whole entry is needed here, because the arguments depend on the commit's parents as well
  // as on the revision.
  const TimelineRow& entry = model_->rowAt(row);
  store().show(entry.revision.Path, diffArguments(r_.Root, entry));
}

void FileTimeline::snapshot(int row) {
  // A copy, so that the hash is still valid for travel() whatever setPath() sets off in the page
  // or its model.
  const Revision revision = model_->rowAt(row).revision;
  store().setPath(revision.Path);
  store().travel(revision.Hash);
}
