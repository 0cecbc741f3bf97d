/*
 * Runs the search page: a mode picker and a text field feed either a live filter over the report
 * or a request to the engine. Typing goes to the store first and comes back through
 * storeChanged(), which refreshes the live modes at once, while engine modes wait for submit() or
 * the button. setRequest() starts or cancels the engine job, whose answer lands in hits_.
 * present() then picks the file list or the commit list for the mode and fills it from query_ or
 * hits_.
 */
#include "code/search_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "code/history_list.h"
#include "code/history_model.h"
#include "core/outcome.h"
#include "core/row_table.h"
#include "core/runner.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/segmented_picker.h"
#include "kit/spinner.h"
#include "kit/type_scale.h"

namespace {

// A file row reads as a button: its path in the tint.
class FileRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Changed on the option's own copy of the palette, after the base class has filled it, so the
    // tint stays within the row being drawn.
    option->palette.setColor(QPalette::Text, tint(option->palette));
  }
};

}  // namespace

Search::Search(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::Search, s, parent),
      r_(r),
      modes_(new SegmentedPicker(searchModeTitles(), 0, this)),
      field_(new QLineEdit(this)),
      button_(new QPushButton(QStringLiteral("Search"), this)),
      spinner_(new Spinner(16, this)),
      results_(new QStackedWidget(this)),
      pager_(new QWidget(this)),
      previous_(new QPushButton(QStringLiteral("Previous"), pager_)),
      pagerText_(new QLabel(pager_)),
      next_(new QPushButton(QStringLiteral("Next"), pager_)),
      files_(new QListView(this)),
      filesModel_(new RowTable<File>({{QStringLiteral("Path"), [](const File& f) { return QVariant(f.Path); }}},
                                     this)),
      note_(new QLabel(QStringLiteral("Commits changing the occurrence count, not full snapshot search"), this)),
      history_(new History(s, QList<Commit>(), false, this)) {
  track(search_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  modes_->setAccessibleName(QStringLiteral("Search mode"));
  connect(modes_, &SegmentedPicker::chosen, this, [this](int index) { setMode(SearchMode(index)); });
  column->addWidget(modes_);

  auto* row = new QHBoxLayout;
  field_->setPlaceholderText(QStringLiteral("Search"));
  field_->setAccessibleName(QStringLiteral("Search"));
  field_->setClearButtonEnabled(true);
  field_->setText(s.query());
  // textEdited fires for the user's typing but not for setText(), so the text that storeChanged()
  // writes into the field is not sent back to the store.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { store().setQuery(text); });
  connect(field_, &QLineEdit::returnPressed, this, &Search::submit);
  row->addWidget(field_, 1);
  button_->setObjectName(QStringLiteral("searchButton"));
  connect(button_, &QPushButton::clicked, this, &Search::pressSearchButton);
  row->addWidget(button_);
  column->addLayout(row);
  column->addWidget(spinner_, 0, Qt::AlignHCenter);

  auto* filesView = new QWidget(results_);
  auto* filesColumn = new QVBoxLayout(filesView);
  filesColumn->setContentsMargins(0, 0, 0, 0);
  auto* pagerRow = new QHBoxLayout(pager_);
  pagerRow->setContentsMargins(0, 0, 0, 0);
  pagerText_->setFont(fontFor(TextStyle::callout, true));
  pagerRow->addWidget(previous_);
  pagerRow->addWidget(pagerText_);
  pagerRow->addWidget(next_);
  pagerRow->addStretch(1);
  // Steps from the clamped page, because filePage_ may lie past the end. With filePage_ at 4 and
  // 250 files the shown page is 1, and Previous goes to 0 instead of 3.
  connect(previous_, &QPushButton::clicked, this, [this] { showFilePage(historyPaging(matchedFiles_.size(), filePage_).shown - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showFilePage(historyPaging(matchedFiles_.size(), filePage_).shown + 1); });
  filesColumn->addWidget(pager_);
  files_->setObjectName(QStringLiteral("files"));
  files_->setModel(filesModel_);
  files_->setItemDelegate(new FileRowDelegate(files_));
  files_->setUniformItemSizes(true);
  files_->setSpacing(3);
  files_->setFrameShape(QFrame::NoFrame);
  files_->setMouseTracking(true);
  files_->viewport()->setAttribute(Qt::WA_Hover);
  files_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(files_, &QListView::clicked, this, [this](const QModelIndex& index) { openFile(index.row()); });
  // Return opens the current row; `activated` would also come after a click's double click.
  files_->installEventFilter(this);
  filesColumn->addWidget(files_, 1);
  // Added first, so it is index 0 in present(); the commits view below is index 1.
  results_->addWidget(filesView);

  auto* commitsView = new QWidget(results_);
  auto* commitsColumn = new QVBoxLayout(commitsView);
  commitsColumn->setContentsMargins(0, 0, 0, 0);
  followColor(note_, secondary);
  commitsColumn->addWidget(note_);
  history_->setParent(commitsView);
  commitsColumn->addWidget(history_, 1);
  results_->addWidget(commitsView);
  column->addWidget(results_, 1);

  // Taken over before present(), which filters by this copy, so a query already in the store shows
  // its results right away.
  query_ = s.query();
  setBusy(false);
  present();
}

void Search::setMode(SearchMode mode) {
  const int value = int(mode);
  // The picker is brought in line even when the mode is unchanged, so callers in code and clicks
  // on the picker share this path.
  if (modes_->current() != value) modes_->setCurrent(value);
  if (value == mode_) return;
  mode_ = value;
  filePage_ = 0;
  // Hits are paths in one mode and commit ids in another, so they must not outlive the mode that
  // fetched them.
  hits_.clear();
  // An empty request stops a search still running for the old mode. It comes after mode_ is set,
  // since setRequest() reads the mode.
  setRequest(QString());
  present();
}

void Search::submit() { setRequest(store().query()); }

// While a search runs the button reads "Cancel", and the empty request is what cancels it.
void Search::pressSearchButton() { setRequest(busy_ ? QString() : store().query()); }

void Search::setRequest(const QString& request) {
  request_ = request;
  // Live modes end here too, so Return in the field starts no engine job for them.
  if (!asksEngine(mode()) || request_.isEmpty()) {
    search_.cancel();
    setBusy(false);
    return;
  }
  const QStringList arguments = searchRequest(mode(), r_.Root, r_.Tip, request_);
  // Kept for the answer, which has to be split by the separator of the mode that asked.
  const SearchMode searched = mode();
  // The key joins mode and text, as in "2|foo" and "4|foo", so the same words in two modes count
  // as different searches.
  const bool started = search_.start(
      QString::number(mode_) + u'|' + request_, Pool::Engine,
      [arguments](const Task& task) { return attempt([&] { return fetch(arguments, task); }); },
      [this, searched](const Outcome<Report>& outcome) {
        setBusy(false);
        if (!outcome.ok()) {
          // A cancelled search ends silently, while a failure goes to the store. In both cases the
          // earlier hits stay in place.
          if (!outcome.error().cancelled()) store().setError(outcome.error().description);
          return;
        }
        hits_ = searchHits(searched, outcome.value().Text);
        present();
      });
  // The button and spinner change only when start() reports that a job was begun.
  if (started) setBusy(true);
}

void Search::setBusy(bool busy) {
  busy_ = busy;
  button_->setText(busy_ ? QStringLiteral("Cancel") : QStringLiteral("Search"));
  spinner_->setVisible(busy_);
}

void Search::storeChanged() {
  const QString query = store().query();
  // While the user types, the field already holds the store's text. Setting it again would throw
  // the cursor to the end.
  if (field_->text() != query) field_->setText(query);
  // The store also reports changes that have nothing to do with the query, and those must not
  // reset the page or rebuild the list.
  if (query == query_) return;
  query_ = query;
  if (listsFiles(mode())) filePage_ = 0;
  // In an engine mode the hits still belong to the last request, so a new text leaves them shown;
  // a file list just returns to its first page.
  if (!asksEngine(mode())) present();
  else if (listsFiles(mode())) showFilePage(0);
}

void Search::present() {
  const SearchMode shown = mode();
  button_->setVisible(asksEngine(shown));
  note_->setVisible(shown == SearchMode::Changes);
  if (listsFiles(shown)) {
    // File names are matched against the live query, current code against the hits of the last
    // answer.
    matchedFiles_ = shown == SearchMode::FileNames ? matchingFileNames(r_.Files, query_) : filesHit(r_.Files, hits_);
    results_->setCurrentIndex(0);
    showFilePage(filePage_);
    return;
  }
  matchedFiles_.clear();
  results_->setCurrentIndex(1);
  history_->setCommits(shown == SearchMode::Messages ? matchingMessages(r_.Commits, query_)
                                                     : commitsHit(r_.Commits, hits_));
}

void Search::showFilePage(int page) {
  // The page is stored as asked and clamped only for display, so filePage_ alone is not a usable
  // offset into matchedFiles_.
  filePage_ = page;
  const HistoryPaging paging = historyPaging(matchedFiles_.size(), filePage_);
  pager_->setVisible(paging.pager());
  pagerText_->setText(paging.text(QStringLiteral("files")));
  previous_->setEnabled(paging.hasPrevious());
  next_->setEnabled(paging.hasNext());
  // The model holds just this page, which is why openFile() takes a row within the page.
  filesModel_->setRows(matchedFiles_.mid(paging.start(), historyPageSize));
  files_->scrollToTop();
}

bool Search::eventFilter(QObject* watched, QEvent* event) {
  if (watched == files_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && files_->currentIndex().isValid()) {
      openFile(files_->currentIndex().row());
      // Consumes the key so that the list does not handle Return as well.
      return true;
    }
  }
  return Page::eventFilter(watched, event);
}

QList<File> Search::shownFiles() const { return filesModel_->rows(); }

void Search::openFile(int row) {
  // Guards callers that pass a row of their own; a page without files rejects every row.
  if (row < 0 || row >= filesModel_->rowCount()) return;
  // The file is copied, so it stays valid if the store calls below lead to the rows being
  // replaced.
  const File file = filesModel_->rowAt(row);
  store().select(file.Path);
  store().show(file.Path, {QStringLiteral("source"), r_.Root, file.ID});
}
