/*
 * Computes findings in two steps and shows them: refresh() asks the store for the import graph,
 * analyse() hands it to a background job, and present() brings the widgets in line with the state
 * these leave behind. key_ names the tip and period of the current run, so a store change that
 * leaves it equal costs nothing. result_ and error_ choose between the waiting, failure and result
 * pages and must be set before present() is called. An open evidence sheet reads the same result
 * and is refilled by present() too.
 */
#include "architecture/architecture_insights.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "architecture/findings_delegate.h"
#include "architecture/waiting_view.h"
#include "code/history_list.h"
#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/list_look.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

// Page indexes of stack_; the constructor has to add the pages in this order.
enum Shown { loadingState, failedState, resultState };


}  // namespace

// Indexed by kind, like hints(), the tiles, the counts and the rows of the result, so the order
// may change only in all of them together.
const QStringList& ArchitectureInsights::names() {
  static const QStringList names{"Hidden Coupling", "Large Files", "Churn", "Ownership", "Growth", "Cycles"};
  return names;
}

const QStringList& ArchitectureInsights::hints() {
  static const QStringList hints{
      "At least 3 shared commits and 70% overlap in one direction. No direct import detected. Only analyzed "
      "modules and commits touching ≤50 files qualify.",
      "Files with at least 3,000 lines at the selected tip.",
      "Current files ranked by added and deleted lines.",
      "One author made at least 80% of 5 or more changes. This measures activity only.",
      "Net line increases grouped by immediate parent directory.",
      "Groups of mutually reachable modules at the selected tip.",
  };
  return hints;
}

ArchitectureInsights::ArchitectureInsights(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::ArchitectureInsights, s, parent),
      r_(r),
      stack_(new QStackedWidget(this)),
      failure_(new QLabel(this)),
      hint_(new QLabel(this)),
      period_(new QLabel(QStringLiteral("Selected period · excludes merges"), this)),
      clippedNote_(new QLabel(QStringLiteral("Showing recent history up to 200,000 pair observations."), this)),
      rows_(new QStackedWidget(this)),
      list_(new QListView(this)),
      model_(new RowTable<Finding>({{QStringLiteral("Finding"), [](const Finding& f) { return QVariant(f.title); }}},
                                   this)) {
  track(graphJobs_);
  track(analysis_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(stack_);
  stack_->addWidget(waitingView(QStringLiteral("Analyzing architecture…"), stack_));

  failure_->setWordWrap(true);
  failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  failure_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stack_->addWidget(failure_);

  auto* content = new QWidget(stack_);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* grid = new QGridLayout;
  for (int i = 0; i < Findings::KindCount; ++i) {
    auto* tile = new QPushButton(content);
    tile->setObjectName(QStringLiteral("tile%1").arg(i));
    tile->setAccessibleName(names()[i]);
    auto* label = new QHBoxLayout(tile);
    label->setContentsMargins(12, 6, 12, 6);
    auto* name = new QLabel(names()[i], tile);
    auto* count = new QLabel(tile);
    QFont bold = fontFor(TextStyle::body, true);
    bold.setBold(true);
    count->setFont(bold);
    label->addWidget(name);
    label->addStretch(1);
    label->addWidget(count);
    // A push button's size hint ignores a layout placed inside it, so the height has to come from
    // the labels.
    tile->setMinimumHeight(label->sizeHint().height() + 4);
    // The labels lie on top of the tile; letting the mouse through makes a press on the text count
    // as a press on the button.
    for (QLabel* text : {name, count}) text->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(tile, &QPushButton::clicked, this, [this, i] { setKind(i); });
    grid->addWidget(tile, i / 3, i % 3);
    tiles_.append(tile);
    counts_.append(count);
  }
  layout->addLayout(grid);
  hint_->setWordWrap(true);
  layout->addWidget(hint_);
  period_->setFont(fontFor(TextStyle::caption));
  followColor(period_, secondary);
  layout->addWidget(period_);
  followColor(clippedNote_, [](const QPalette& p) { return systemColor(SystemColor::Orange, isDark(p)); });
  layout->addWidget(clippedNote_);

  // The empty state is index 0 of rows_ and the list index 1; present() picks between them by
  // number.
  rows_->addWidget(new UnavailableView(QStringLiteral("No matches"), QStringLiteral("magnifyingglass"), QString(),
                                       rows_));
  list_->setObjectName(QStringLiteral("findings"));
  list_->setModel(model_);
  // The delegate gets a function instead of a value, so it can ask for the current kind after
  // setKind() has changed it.
  auto* delegate = new FindingsDelegate(*list_, [this] { return kind_; });
  list_->setItemDelegate(delegate);
  plainList(list_);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  connect(delegate, &FindingsDelegate::pressed, this, &ArchitectureInsights::act);
  rows_->addWidget(list_);
  layout->addWidget(rows_, 1);
  stack_->addWidget(content);

  followPalette(this, [this] { restyleTiles(); });
  // Comes last because it calls present() at once, which writes to the widgets created above.
  refresh();
}

void ArchitectureInsights::storeChanged() { refresh(); }

void ArchitectureInsights::refresh() {
  // r_ keeps the report given at construction, so after the first run only another period changes
  // the key; a newly selected path, for example, stops at the comparison.
  const QString key = r_.Tip + QString::number(store().days());
  if (key == key_) return;
  key_ = key;
  // The old state is dropped before the new request, so the page goes back to waiting instead of
  // showing figures of the earlier period under the new one.
  result_.reset();
  error_.clear();
  analysis_.cancel();
  present();
  store().graph(r_, graphJobs_, [this](const Outcome<ModuleGraph>& outcome) {
    if (outcome.ok()) return analyse(outcome.value());
    // A cancelled request is no failure to show; the page stays as it is.
    if (outcome.error().cancelled()) return;
    error_ = outcome.error().description;
    present();
  });
}

void ArchitectureInsights::analyse(const ModuleGraph& graph) {
  // The graph may come from a request made for an earlier period: analyse for the current one.
  analysis_.start(key_, Pool::Compute,
                  [report = r_, graph, cutoff = store().cutoff()](const Task&) {
                    // Runs off the main thread, so it works on the captured copies and touches no
                    // member of the page.
                    return Findings(report, graph, cutoff);
                  },
                  [this](const Findings& found) {
                    result_ = found;
                    present();
                  });
}

void ArchitectureInsights::setKind(int kind) {
  // Other numbers are ignored, as present() uses kind_ as an index without a check of its own. A
  // valid kind needs no new analysis, because the result holds the rows of all kinds.
  if (kind < 0 || kind >= Findings::KindCount) return;
  kind_ = kind;
  present();
  list_->scrollToTop();
}

void ArchitectureInsights::present() {
  // Stands before the check for a result on purpose: without one the commits are empty, so an open
  // sheet is cleared while a new period is analysed and filled again when its findings arrive.
  if (sheetList_) sheetList_->setCommits(evidenceCommits());
  if (!result_) {
    // Without a result, the error text alone tells failure from waiting; refresh() empties it at
    // the start of each run.
    stack_->setCurrentIndex(error_.isEmpty() ? loadingState : failedState);
    failure_->setText(error_);
    return;
  }
  stack_->setCurrentIndex(resultState);
  for (int i = 0; i < Findings::KindCount; ++i) counts_[i]->setText(QString::number(result_->rows[i].size()));
  restyleTiles();
  hint_->setText(hints()[kind_]);
  // Large files and cycles describe the tip itself and do not depend on the period, so the note is
  // hidden for them.
  period_->setVisible(kind_ == Findings::HiddenCoupling || kind_ == Findings::Churn ||
                      kind_ == Findings::Ownership || kind_ == Findings::Growth);
  clippedNote_->setVisible(kind_ == Findings::HiddenCoupling && result_->clipped);
  const QList<Finding>& row = result_->rows[kind_];
  model_->setRows(row);
  rows_->setCurrentIndex(row.isEmpty() ? 0 : 1);
}

// Runs for a new palette as well as for a new kind, as both decide the colours. Each label keeps
// its own palette apart from the two text roles.
void ArchitectureInsights::restyleTiles() {
  for (int i = 0; i < tiles_.size(); ++i)
    for (QLabel* text : tiles_[i]->findChildren<QLabel*>()) {
      QPalette colors = text->palette();
      const QColor color = i == kind_ ? tint(palette()) : secondary(palette());
      colors.setColor(QPalette::WindowText, color);
      colors.setColor(QPalette::ButtonText, color);
      text->setPalette(colors);
    }
}

void ArchitectureInsights::act(const Finding& finding, FindingAction action) {
  if (action == FindingAction::SharedCommits) return openEvidence(finding);
  if (finding.paths.isEmpty()) return;
  // The path is set before the page, so the switch happens with the file already selected. A
  // finding with several paths leads to its first one.
  store().setPath(finding.paths.first());
  store().setPage(action == FindingAction::DependencyGraph ? PageId::DependencyGraph : PageId::FileTimeline);
}

QList<Commit> ArchitectureInsights::evidenceCommits() const {
  if (!evidence_ || !result_) return {};
  return touchingAll(result_->sample, evidence_->paths);
}

void ArchitectureInsights::openEvidence(const Finding& finding) {
  // A copy, so it outlives the rows it came from: after a change of period the sheet looks up the
  // same paths in the new sample. It has to be set before evidenceCommits() is called below.
  evidence_ = finding;
  if (sheet_) sheet_->deleteLater();
  sheet_ = new QDialog(this);
  sheet_->setObjectName(QStringLiteral("evidence"));
  sheet_->setWindowModality(Qt::WindowModal);
  sheet_->setWindowTitle(QStringLiteral("Vistrel"));
  sheet_->setFixedSize(780, 520);
  auto* column = new QVBoxLayout(sheet_);
  auto* head = new QHBoxLayout;
  auto* title = new QLabel(finding.title, sheet_);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  head->addWidget(title);
  head->addStretch(1);
  auto* done = new QPushButton(QStringLiteral("Done"), sheet_);
  // Buttons in a QDialog are auto-default, so without this Return could press "Done" and close the
  // sheet.
  done->setAutoDefault(false);
  head->addWidget(done);
  column->addLayout(head);
  sheetList_ = new History(store(), evidenceCommits(), false, sheet_);
  column->addWidget(sheetList_, 1);
  // "Done" and Escape both close the sheet.
  connect(done, &QPushButton::clicked, sheet_, &QDialog::reject);
  connect(sheet_, &QDialog::finished, this, [this, sheet = sheet_] {
    // A sheet that has been replaced may still finish; it must not clear the state of the one that
    // followed.
    if (sheet != sheet_) return;
    evidence_.reset();
    // Cleared together with sheet_, because the list is deleted with its sheet and present() would
    // otherwise write to it.
    sheetList_ = nullptr;
    sheet_ = nullptr;
    sheet->deleteLater();
  });
  // open() returns at once, unlike exec(), so the page goes on handling store changes while the
  // sheet is up.
  sheet_->open();
}
