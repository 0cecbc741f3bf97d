/*
 * Shows one file at one commit line by line and lets the user walk back through its history. The
 * commit in `revision_` and the store's path together decide what `request` fetches; the reply
 * fills `lines_`, `filter` narrows it to `shown_`, and `present` and `presentDetail` bring the
 * widgets in line. `jump` and `back` change the commit and path and then run the same chain, with
 * `trail_` holding the places left behind. Typing in the filter enters the chain at `filter`, so
 * it works on the loaded lines and starts no new request.
 */
#include "code/blame_explorer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "code/blame_rows.h"
#include "core/date_style.h"
#include "core/runner.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/file_chooser.h"
#include "kit/panel.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

// Page numbers of the stacked widget `content_`; they must follow the order in which `build` adds
// its pages.
enum Content { busyContent, emptyContent, linesContent };
// Page numbers of `below_`, bound to the order of adding in the same way.
enum Below { detailBelow, noMatchBelow };

QLabel* secondaryLabel(const QString& text, QWidget* parent, TextStyle style = TextStyle::caption) {
  auto* label = new QLabel(text, parent);
  label->setFont(fontFor(style));
  followColor(label, secondary);
  return label;
}

}  // namespace

BlameExplorer::BlameExplorer(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::BlameExplorer, s, parent), r_(r) {
  // The revision is handed over once: it is taken and cleared, so the next page built doesn't open
  // at it again.
  revision_ = store().blameRevision;
  store().blameRevision.clear();
  // A folder or an empty path can't be blamed, so the store is moved to a file before the first
  // request.
  const QString path = blamedPath(store().path(), r_.Files);
  if (path != store().path()) store().setPath(path);
  // The request below writes to the widgets through `filter` and `present`, so they have to exist
  // first.
  build();
  track(jobs_);
  request();
}

QString BlameExplorer::hash() const { return revision_.isEmpty() ? r_.Tip : revision_; }

void BlameExplorer::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  back_ = new QToolButton(this);
  back_->setIcon(symbol(QStringLiteral("arrow.backward")));
  back_->setToolTip(QStringLiteral("Back"));
  back_->setAutoRaise(true);
  connect(back_, &QToolButton::clicked, this, &BlameExplorer::back);
  header->addWidget(back_);
  // The chooser lists the report's files, so a choice opens at the report's tip even while an
  // older commit is shown.
  auto* chooser = new FileChooser(r_.Files, [this](const QString& path) { jump(r_.Tip, path); }, this);
  header->addWidget(chooser);
  path_ = new ElidedLabel(QString(), Qt::ElideMiddle, this);
  path_->setFont(fontFor(TextStyle::body, true));
  header->addWidget(path_, 1);
  hash_ = new QLabel(this);
  hash_->setFont(fontFor(TextStyle::caption, true));
  header->addWidget(hash_);
  tip_ = new QPushButton(QStringLiteral("Tip"), this);
  connect(tip_, &QPushButton::clicked, this, [this] { jump(r_.Tip, store().path()); });
  header->addWidget(tip_);
  layout->addLayout(header);

  auto* filterRow = new QHBoxLayout;
  filter_ = new QLineEdit(this);
  filter_->setPlaceholderText(QStringLiteral("Filter code, author or hash"));
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    query_ = text;
    filter();
  });
  filterRow->addWidget(filter_, 1);
  filterRow->addSpacing(8);
  filterRow->addWidget(secondaryLabel(QStringLiteral("Recent"), this));
  filterRow->addWidget(new AgeLegend(this));
  filterRow->addWidget(secondaryLabel(QStringLiteral("1 year+"), this));
  layout->addLayout(filterRow);

  content_ = new QStackedWidget(this);
  auto* waiting = new QWidget(content_);
  auto* waitingLayout = new QVBoxLayout(waiting);
  waitingLayout->addStretch();
  waitingLayout->addWidget(new Spinner(24, waiting), 0, Qt::AlignCenter);
  waitingLayout->addStretch();
  content_->addWidget(waiting);

  empty_ = new UnavailableView(QStringLiteral("No attributed lines"), QStringLiteral("doc"), QString(), content_);
  content_->addWidget(empty_);

  auto* loaded = new QWidget(content_);
  auto* loadedLayout = new QVBoxLayout(loaded);
  loadedLayout->setContentsMargins(0, 0, 0, 0);
  loadedLayout->setSpacing(12);
  model_ = new BlameModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("blameLines"));
  list_->setModel(model_);
  delegate_ = new BlameDelegate(list_);
  list_->setItemDelegate(delegate_);
  list_->setUniformItemSizes(false);
  list_->setResizeMode(QListView::Adjust);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  list_->viewport()->setAttribute(Qt::WA_Hover);
  list_->setAutoFillBackground(false);
  list_->viewport()->setAutoFillBackground(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // Lets `eventFilter` see the viewport's resizes, from which the delegate learns its width.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListView::clicked, this,
          [this](const QModelIndex& index) { selectLine(index.data(BlameModel::LineRole).toLongLong()); });
  // Follows the keyboard as well as the mouse. A click can reach `selectLine` through both
  // connections; the second call finds the line already selected and returns.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (index.isValid()) selectLine(index.data(BlameModel::LineRole).toLongLong());
  });
  loadedLayout->addWidget(panel(list_), 1);

  below_ = new QStackedWidget(loaded);
  auto* detail = new QWidget;
  auto* detailLayout = new QVBoxLayout(detail);
  detailLayout->setContentsMargins(12, 12, 12, 12);
  detailLayout->setSpacing(8);
  detailTitle_ = new ElidedLabel(QString(), Qt::ElideRight, detail);
  detailTitle_->setFont(fontFor(TextStyle::body, QFont::Bold));
  detailLayout->addWidget(detailTitle_);
  detailInfo_ = new ElidedLabel(QString(), Qt::ElideMiddle, detail);
  detailInfo_->setFont(fontFor(TextStyle::caption));
  followColor(detailInfo_, secondary);
  detailLayout->addWidget(detailInfo_);
  auto* buttons = new QHBoxLayout;
  commit_ = new QPushButton(QStringLiteral("Commit"), detail);
  before_ = new QPushButton(QStringLiteral("Before"), detail);
  diff_ = new QPushButton(QStringLiteral("Diff"), detail);
  machine_ = new QPushButton(QStringLiteral("Time Machine"), detail);
  count_ = secondaryLabel(QString(), detail, TextStyle::body);
  for (QPushButton* button : {commit_, before_, diff_, machine_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(count_);
  detailLayout->addLayout(buttons);
  // These handlers ask for the detail line when clicked, so they act on the line described at that
  // moment and do nothing if there is none.
  connect(commit_, &QPushButton::clicked, this, [this] {
    if (const auto line = this->detail()) store().show(line->Hash, {QStringLiteral("show"), root(), line->Hash});
  });
  connect(before_, &QPushButton::clicked, this, [this] {
    // `Old` is the file's path at the previous commit, which can differ from its present one after
    // a rename.
    if (const auto line = this->detail()) jump(line->Previous, line->Old);
  });
  connect(diff_, &QPushButton::clicked, this, [this] {
    if (const auto line = this->detail())
      store().show(line->Path, {QStringLiteral("diff"), root(), line->Previous, line->Hash, line->Path, line->Old});
  });
  connect(machine_, &QPushButton::clicked, this, [this] {
    if (const auto line = this->detail()) {
      store().setPath(line->Path);
      store().travel(line->Hash);
    }
  });
  below_->addWidget(panel(detail));
  auto* none = new QLabel(QStringLiteral("No matching lines"));
  below_->addWidget(none);
  // The maximum policy stops the panel from growing past its size hint, so spare height goes to
  // the list.
  below_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  loadedLayout->addWidget(below_);
  content_->addWidget(loaded);
  layout->addWidget(content_, 1);
}

void BlameExplorer::storeChanged() {
  // Another page moved the selection: blame the new path here, off the trail.
  request();
  // Runs even when the request starts nothing, since the store's index decides the title and the
  // time machine button.
  presentDetail();
}

// The commit and path form the job's key. If `start` reports that nothing new began, the present
// lines, selection and busy state stay as they are.
void BlameExplorer::request() {
  const QString commit = hash();
  const QString path = store().path();
  // Gathered here and captured by value, so the background job doesn't touch the page or the
  // store.
  const QStringList arguments{QStringLiteral("blame"), root(), commit, path};
  const bool started = jobs_.start(
      commit + path, Pool::Engine,
      [arguments](const Task& task) { return attempt([&] { return fetch(arguments, task); }); },
      [this](const Outcome<Report>& outcome) {
        // On failure only the message is stored; the lines were already emptied when the request
        // started, which makes `present` show the empty view.
        if (outcome.ok()) {
          lines_ = outcome.value().Blame.value_or(QList<Attribution>());
          selected_ = lines_.isEmpty() ? std::nullopt : std::optional<qint64>(lines_.first().Line);
        } else {
          failure_ = outcome.error().description;
        }
        busy_ = false;
        // Applies the query as it stands now, including what was typed while the request ran.
        filter();
      });
  if (!started) return;
  // This reset comes after `start` and so counts on the reply arriving later; a reply delivered
  // inside `start` would be wiped here.
  lines_.clear();
  selected_.reset();
  busy_ = true;
  failure_.clear();
  filter();
}

// Rebuilds the visible rows from all loaded lines. The selection is kept even if the query hides
// its line, so it comes back when the filter is cleared.
void BlameExplorer::filter() {
  shown_ = shownLines(lines_, query_);
  delegate_->setQuery(query_);
  model_->setLines(shown_, selected_);
  list_->scrollToTop();
  present();
}

void BlameExplorer::present() {
  path_->setText(store().path());
  path_->setToolTip(store().path());
  hash_->setText(hash().left(8));
  tip_->setVisible(hash() != r_.Tip);
  back_->setEnabled(!trail_.isEmpty());
  // Busy is tested first because `lines_` is also empty while a request runs, and would otherwise
  // look like a file without content.
  if (busy_) {
    content_->setCurrentIndex(busyContent);
  } else if (lines_.isEmpty()) {
    empty_->setDescription(failure_.isEmpty() ? QStringLiteral("Select a text file with content.")
                                              : failure_.trimmed());
    content_->setCurrentIndex(emptyContent);
  } else {
    content_->setCurrentIndex(linesContent);
  }
  presentDetail();
}

// Falls back to the first visible line when the selected one is filtered out, so the panel is
// empty only if no line is shown.
std::optional<Attribution> BlameExplorer::detail() const {
  const auto row = detailRow(shown_, selected_);
  if (!row) return std::nullopt;
  return shown_[*row];
}

void BlameExplorer::presentDetail() {
  const auto line = detail();
  below_->setCurrentIndex(line ? detailBelow : noMatchBelow);
  if (!line) return;
  const auto& index = store().index();
  // The default iterator only stands in when there is no index; `known` tests the index first, so
  // it is never compared or read.
  const auto found = index ? index->lookup.constFind(line->Hash) : decltype(index->lookup.constFind(line->Hash))();
  const bool known = index && found != index->lookup.constEnd() && *found;
  // A commit not found in the index is titled by its hash instead of its message.
  detailTitle_->setText(known ? (*found)->Message : line->Hash);
  detailInfo_->setText(QStringLiteral("%1  \u00b7  %2  \u00b7  %3 #%4")
                           .arg(line->Author, formatDate(line->Date, skeleton::dateTime), line->Path)
                           .arg(line->Original));
  // Without a previous commit there is nothing to go back to or compare with, so both buttons
  // disappear.
  const bool previous = !line->Previous.isEmpty();
  before_->setVisible(previous);
  diff_->setVisible(previous);
  machine_->setVisible(index && index->position.contains(line->Hash));
  count_->setText(QStringLiteral("%1 lines").arg(shown_.size()));
}

void BlameExplorer::jump(const QString& commit, const QString& path) {
  // The place is recorded before anything changes. From the tip at "a.c", a jump to "b.c" leaves
  // the tip and "a.c" on the trail, and `back` restores exactly that pair.
  trail_.append({hash(), store().path()});
  // Set before the path, so that a store notification caused by `setPath` requests the new commit
  // and not the old one with the new path.
  revision_ = commit;
  store().setPath(path);
  // Needed here as well, since a jump may change the commit while the path stays the same.
  request();
  // Updates the back button even if the request starts nothing, as after a jump to the place
  // already shown.
  present();
}

// Takes the last place off the trail without recording the one it leaves, so there is no way
// forward again.
void BlameExplorer::back() {
  if (trail_.isEmpty()) return;
  const auto [commit, path] = trail_.takeLast();
  revision_ = commit;
  store().setPath(path);
  request();
  present();
}

void BlameExplorer::selectLine(qint64 line) {
  if (selected_ == line) return;
  selected_ = line;
  // Updates the affected rows without a model reset, so the list keeps its scroll position.
  model_->setSelected(selected_);
  presentDetail();
}

QString BlameExplorer::emptyTitle() const {
  return empty_->title();
}

QString BlameExplorer::emptyDescription() const {
  return empty_->description();
}

bool BlameExplorer::eventFilter(QObject* watched, QEvent* event) {
  // Rows are measured for the list's width, which also decides the columns.
  if (watched == list_->viewport() && event->type() == QEvent::Resize) {
    const int width = static_cast<QResizeEvent*>(event)->size().width();
    // A change of height alone skips the new layout. The delegate must have the width before the
    // items are measured again.
    if (width != delegate_->width()) {
      delegate_->setWidth(width);
      list_->doItemsLayout();
    }
  }
  // The event is passed on, so the viewport still handles its own resize.
  return Page::eventFilter(watched, event);
}
