/*
 * Builds the import graph page out of nested stacks and fills it from plain fields. loadGraph()
 * fetches the graph, derives the path mapping and sorted keys on a compute thread and then sets
 * graph_ and shared_ together; refreshImpact() needs both and computes the importers of the
 * selected module. The selected module is not stored but looked up from the store's current path
 * through mapping_. User actions and job results change the fields or the store and then call
 * present(), which picks the state, then the body, then the mode, and writes the labels and
 * models.
 */
#include "architecture/dependencies_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "architecture/dependencies_model.h"
#include "architecture/dependency_canvas.h"
#include "architecture/node_row_delegate.h"
#include "architecture/waiting_view.h"
#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/list_look.h"
#include "kit/panel.h"
#include "kit/segmented_picker.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

// The values are page indexes of states_, so their order must match the order in which the
// constructor adds the waiting view, the failure text, the empty notice and the graph view.
enum State { loadingState, failedState, emptyState, graphState };
// Indexes of body_, in the order its two pages are added.
enum Body { moduleBody, searchBody };
constexpr const char* kLegend = "Imports run left to right. Orange links are part of a cycle.";

QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(fontFor(TextStyle::caption));
  followColor(label, secondary);
  return label;
}


}  // namespace

// Most widgets start as children of the page and are reparented when a layout or stack takes them
// in. canvas_ has no parent until the scroll area adopts it.
Dependencies::Dependencies(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::DependencyGraph, s, parent),
      r_(r),
      states_(new QStackedWidget(this)),
      failureText_(new QLabel(this)),
      backButton_(new QPushButton(this)),
      searchField_(new QLineEdit(this)),
      cycles_(new QToolButton(this)),
      countLine_(caption(QString(), this)),
      body_(new QStackedWidget(this)),
      moduleKey_(new ElidedLabel(QString(), Qt::ElideMiddle, this)),
      cycleIcon_(new QLabel(this)),
      cycleLabel_(new QLabel(this)),
      picker_(new SegmentedPicker({"Graph", "Impact · 0", "Files · 0", "All nodes"}, 0, this)),
      modes_(new QStackedWidget(this)),
      importedBy_(new QLabel(this)),
      importsCount_(new QLabel(this)),
      canvas_(new DependencyCanvas),
      canvasCaption_(caption(QString::fromUtf8(kLegend), this)),
      noImporters_(new QLabel(QStringLiteral("No local importers found."), this)),
      impactModel_(new NodeListModel(this)),
      filesModel_(new QStringListModel(this)),
      allModel_(new NodeListModel(this)),
      searchModel_(new NodeListModel(this)) {
  track(graphJobs_);
  track(keysJob_);
  track(impactJob_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(states_);

  states_->addWidget(waitingView(QStringLiteral("Resolving local imports…"), states_));
  failureText_->setWordWrap(true);
  // Plain text keeps an error description that happens to contain markup from being rendered as
  // rich text.
  failureText_->setTextFormat(Qt::PlainText);
  failureText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  failureText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  states_->addWidget(failureText_);
  states_->addWidget(new UnavailableView(
      QStringLiteral("No supported modules"), QStringLiteral("point.3.connected.trianglepath.dotted"),
      QStringLiteral("Select a repository with local Go, JavaScript, TypeScript or Python imports."), states_));

  auto* graphView = new QWidget(states_);
  auto* layout = new QVBoxLayout(graphView);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* top = new QHBoxLayout;
  backButton_->setIcon(symbol(QStringLiteral("arrow.backward")));
  backButton_->setAccessibleName(QStringLiteral("Back"));
  top->addWidget(backButton_);
  searchField_->setPlaceholderText(QStringLiteral("Find a file or package"));
  searchField_->setClearButtonEnabled(true);
  top->addWidget(searchField_, 1);
  cycles_->setFixedWidth(126);
  cycles_->setPopupMode(QToolButton::InstantPopup);
  // QToolButton does not take ownership of its menu, so the button is made its parent.
  cycles_->setMenu(new QMenu(cycles_));
  top->addWidget(cycles_);
  layout->addLayout(top);
  layout->addWidget(countLine_);

  auto* moduleView = new QWidget(body_);
  auto* moduleLayout = new QVBoxLayout(moduleView);
  moduleLayout->setContentsMargins(0, 0, 0, 0);
  moduleLayout->setSpacing(12);
  auto* header = new QHBoxLayout;
  moduleKey_->setFont(fontFor(TextStyle::headline, true));
  header->addWidget(moduleKey_, 1);
  header->addWidget(cycleIcon_);
  header->addWidget(cycleLabel_);
  auto* source = new QPushButton(QStringLiteral("Source"), moduleView);
  auto* coupling = new QPushButton(QStringLiteral("Coupling"), moduleView);
  header->addWidget(source);
  header->addWidget(coupling);
  moduleLayout->addLayout(header);
  picker_->setAccessibleName(QStringLiteral("View"));
  moduleLayout->addWidget(picker_, 0, Qt::AlignLeft);

  // The pages of modes_ are added in the order of the picker's titles (graph, impact, files, all
  // nodes), because mode_ indexes both.
  auto* graphMode = new QWidget(modes_);
  auto* graphLayout = new QVBoxLayout(graphMode);
  graphLayout->setContentsMargins(0, 0, 0, 0);
  graphLayout->setSpacing(12);
  auto* counts = new QHBoxLayout;
  for (QLabel* label : {importedBy_, importsCount_}) label->setFont(fontFor(TextStyle::headline));
  counts->addWidget(importedBy_);
  counts->addStretch(1);
  counts->addWidget(importsCount_);
  graphLayout->addLayout(counts);
  auto* scroll = new QScrollArea;
  scroll->setWidget(canvas_);
  // The canvas follows the viewport's width, while its height stays as setModule() fixed it and is
  // scrolled.
  scroll->setWidgetResizable(true);
  // This has to follow setWidget(), which turns the canvas's background filling on.
  canvas_->setAutoFillBackground(false);  // the card shows through
  scroll->setFrameShape(QFrame::NoFrame);
  // With the bar permanently there, the viewport keeps its width when a short module gives way to
  // a tall one, so the columns do not shift.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  graphLayout->addWidget(panel(scroll), 1);
  graphLayout->addWidget(canvasCaption_);
  modes_->addWidget(graphMode);

  auto* impactMode = new QWidget(modes_);
  auto* impactLayout = new QVBoxLayout(impactMode);
  impactLayout->setContentsMargins(0, 0, 0, 0);
  auto* impactCaption = new QLabel(QStringLiteral("Direct and indirect importers · possible impact, ordered by distance"),
                                   impactMode);
  impactCaption->setFont(fontFor(TextStyle::caption));
  impactLayout->addWidget(impactCaption);
  impactLayout->addWidget(noImporters_);
  impactLayout->addWidget(nodeList(impactModel_), 1);
  modes_->addWidget(impactMode);

  auto* files = new QListView(modes_);
  files->setObjectName(QStringLiteral("moduleFiles"));
  files->setModel(filesModel_);
  files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  files->setFrameShape(QFrame::NoFrame);
  files->setCursor(Qt::PointingHandCursor);
  // A file click goes straight to the store, so unlike select() it adds nothing to the back trail.
  connect(files, &QListView::clicked, this,
          [this](const QModelIndex& index) { store().select(index.data().toString()); });
  modes_->addWidget(files);
  modes_->addWidget(nodeList(allModel_));
  moduleLayout->addWidget(modes_, 1);
  body_->addWidget(moduleView);
  body_->addWidget(nodeList(searchModel_));
  layout->addWidget(body_, 1);
  states_->addWidget(graphView);

  connect(backButton_, &QPushButton::clicked, this, &Dependencies::back);
  connect(searchField_, &QLineEdit::textChanged, this, &Dependencies::setSearch);
  connect(picker_, &SegmentedPicker::chosen, this, &Dependencies::setMode);
  connect(source, &QPushButton::clicked, this, &Dependencies::openSource);
  connect(coupling, &QPushButton::clicked, this, &Dependencies::openCoupling);
  connect(canvas_, &DependencyCanvas::chosen, this, &Dependencies::select);
  // The caption spells out the whole key under the pointer, which its button may show elided, and
  // returns to the legend when the focus is empty.
  connect(canvas_, &DependencyCanvas::focusChanged, this, [this](const QString& focus) {
    focus_ = focus;
    canvasCaption_->setText(focus.isEmpty() ? QString::fromUtf8(kLegend) : focus);
  });
  const auto orange = [](const QPalette& p) { return systemColor(SystemColor::Orange, isDark(p)); };
  followColor(cycleLabel_, orange);
  // The colour is drawn into the pixmap, so another palette needs a new one. Its size is the
  // height of the label's font, to match the text beside it.
  followPalette(cycleIcon_, [this, orange] {
    const int size = cycleLabel_->fontMetrics().height();
    cycleIcon_->setPixmap(symbolPixmap(QStringLiteral("arrow.triangle.2.circlepath"), size, orange(palette()),
                                       devicePixelRatioF()));
  });

  // Comes last because its callbacks end in present(), which writes to the widgets built above.
  // Until then states_ shows its first page, the waiting view.
  loadGraph();
}

// Returns a list without a parent; the layout or stack it is added to becomes its owner.
QListView* Dependencies::nodeList(NodeListModel* model) {
  auto* list = new QListView;
  list->setModel(model);
  list->setItemDelegate(new NodeRowDelegate(list));
  // Lets the view measure one row for the whole list, which holds only while all rows have the
  // same height.
  list->setUniformItemSizes(true);
  plainList(list);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setCursor(Qt::PointingHandCursor);
  // The row's display text is used as the module key. select() also clears the search, and mode 0
  // then brings up the graph of the chosen module.
  const auto choose = [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    select(index.data().toString());
    setMode(0);
  };
  connect(list, &QListView::clicked, this, choose);
  connect(list, &QListView::activated, this, choose);
  return list;
}

// loadGraph() does nothing once the graph is there, but the path may now lie in another module, so
// the importers are requested again.
void Dependencies::storeChanged() {
  loadGraph();
  refreshImpact();
  present();
}

// A failure leaves graph_ empty, so the next storeChanged() asks again. failure_ is kept, but
// present() looks at graph_ first and ignores it once a graph has arrived.
void Dependencies::loadGraph() {
  if (graph_) return;  // the graph of this page's tip has arrived
  store().graph(r_, graphJobs_, [this](const Outcome<ModuleGraph>& outcome) {
    if (!outcome.ok()) {
      // A cancelled request is no failure: the page stays as it is.
      if (outcome.error().cancelled()) return;
      failure_ = outcome.error().description;
      return present();
    }
    // One immutable copy is shared by the worker, the callback, the models and the canvas, so it
    // lives as long as the last of them needs it and can be read from another thread without
    // locking.
    const auto copy = std::make_shared<const ModuleGraph>(outcome.value());
    keysJob_.start(r_.Tip, Pool::Compute, [copy](const Task&) { return graphKeys(*copy); },
                   [this, copy](const GraphKeys& found) {
                     mapping_ = found.mapping;
                     keys_ = found.keys;
                     graph_ = *copy;
                     shared_ = copy;
                     // The fields above are set before setPath(), so a storeChanged() that arises
                     // from it would already find the graph and not fetch it again.
                     if (!mapping_.contains(store().path())) {
                       // An empty key or a module without files leaves the path alone; first() on
                       // an empty list is not allowed.
                       const QString start = startingModule(keys_, *graph_);
                       if (!start.isEmpty() && !graph_->Nodes[start].Files.isEmpty())
                         store().setPath(graph_->Nodes[start].Files.first());
                     }
                     allModel_->setNodes(keys_, shared_);
                     QMenu* menu = cycles_->menu();
                     menu->clear();
                     // The init-capture copies the key into the action, as the binding refers to a
                     // list that is gone when the menu is used.
                     for (const auto& [key, title] : cycleEntries(keys_, *graph_))
                       menu->addAction(title, this, [this, key = key] { select(key); });
                     refreshImpact();
                     present();
                   });
  });
}

void Dependencies::refreshImpact() {
  const QString key = mapping_.value(store().path());
  // Outside the mapped paths the former importers stay in impact_, but present() then shows the
  // search list instead of them.
  if (!graph_ || !mapping_.contains(store().path())) return;
  // The job name joins tip and module, so tip "t1" and module "lib/a" give "t1|lib/a". The worker
  // holds its own reference to the graph.
  impactJob_.start(r_.Tip + QLatin1Char('|') + key, Pool::Compute,
                   [graph = shared_, key](const Task&) { return graph->impacted(key); },
                   [this](const QStringList& found) {
                     impact_ = found;
                     impactModel_->setNodes(impact_, shared_);
                     present();
                   });
}

// Gives "" while there is no graph, when the path belongs to no module, or when its module is not
// a node. Callers take "" as the sign to show the search list.
QString Dependencies::selectedModule() const {
  const auto found = mapping_.constFind(store().path());
  if (found == mapping_.constEnd() || !graph_ || !graph_->Nodes.contains(*found)) return {};
  return *found;
}

// Tests the same condition as present() does for the search body. Modes 0 and 2 have no node list
// of their own and get the list of all nodes.
NodeListModel* Dependencies::nodes() const {
  if (!search_.isEmpty() || selectedModule().isEmpty()) return searchModel_;
  return mode_ == 1 ? impactModel_ : allModel_;
}

void Dependencies::select(const QString& key) {
  if (!graph_) return;
  const auto node = graph_->Nodes.constFind(key);
  if (node == graph_->Nodes.constEnd() || node->Files.isEmpty()) return;
  // The trail holds file paths, not module keys, and must be extended before select() moves the
  // store on. From a/x.go to module b the trail becomes [a/x.go], and back() returns there.
  if (!store().path().isEmpty() && mapping_.contains(store().path())) trail_.append(store().path());
  store().select(node->Files.first());
  focus_.clear();
  search_.clear();
  // Without the block, clearing the field would run setSearch() and an extra present(); search_ is
  // already empty here.
  searchField_->blockSignals(true);
  searchField_->clear();
  searchField_->blockSignals(false);
  present();
}

void Dependencies::back() {
  if (trail_.isEmpty()) return;
  const QString previous = trail_.takeLast();
  // Calls the store rather than this page's select(), which would put the file being left back on
  // the trail.
  store().select(previous);
  present();
}

void Dependencies::setSearch(const QString& text) {
  search_ = text;
  // Needed when the text comes from a caller and not from the field. setText() then enters this
  // method again through textChanged, finds the texts equal and goes no deeper.
  if (searchField_->text() != text) searchField_->setText(text);
  present();
}

void Dependencies::setMode(int mode) {
  mode_ = mode;
  picker_->setCurrent(mode);
  present();
}

// The report is searched for the record of the current path, because show() is given its ID. A
// path that is not in the report does nothing.
void Dependencies::openSource() {
  for (const File& file : r_.Files)
    if (file.Path == store().path())
      return store().show(file.Path, {QStringLiteral("source"), r_.Root, file.ID});
}

void Dependencies::openCoupling() { store().setPage(PageId::ChangeCoupling); }

// Brings the widgets in line with the fields. It can run at any time and as often as needed, since
// models and canvas are only refilled when their content differs.
void Dependencies::present() {
  if (!graph_) {
    failureText_->setText(failure_);
    states_->setCurrentIndex(failure_.isEmpty() ? loadingState : failedState);
    return;
  }
  if (graph_->Nodes.isEmpty()) {
    states_->setCurrentIndex(emptyState);
    return;
  }
  states_->setCurrentIndex(graphState);
  backButton_->setEnabled(!trail_.isEmpty());
  cycles_->setText(QStringLiteral("Cycles · %1").arg(graph_->Components));
  cycles_->setEnabled(graph_->Components > 0);
  countLine_->setText(QStringLiteral("%1 nodes  ·  %2 local imports  ·  %3 external or unresolved  ·  %4 skipped")
                          .arg(graph_->Nodes.size())
                          .arg(graph_->Edges)
                          .arg(graph_->Unresolved)
                          .arg(graph_->Skipped));

  const QString key = selectedModule();
  if (!search_.isEmpty() || key.isEmpty()) {
    const QStringList found = searchKeys(keys_, *graph_, search_);
    // Setting the nodes only for a changed result leaves the list undisturbed when present() runs
    // for some other reason.
    if (found != searchModel_->keys()) searchModel_->setNodes(found, shared_);
    body_->setCurrentIndex(searchBody);
    return;
  }
  body_->setCurrentIndex(moduleBody);
  // selectedModule() has checked that the key exists, so the subscript finds a node and does not
  // insert an empty one.
  const ModuleNode& node = graph_->Nodes[key];
  moduleKey_->setText(key);
  cycleIcon_->setVisible(node.Cycle > 0);
  cycleLabel_->setVisible(node.Cycle > 0);
  cycleLabel_->setText(QStringLiteral("Cycle %1").arg(node.Cycle));
  picker_->setChoice(1, QStringLiteral("Impact · %1").arg(impact_.size()));
  picker_->setChoice(2, QStringLiteral("Files · %1").arg(node.Files.size()));
  picker_->setCurrent(mode_);
  modes_->setCurrentIndex(std::clamp(mode_, 0, 3));
  importedBy_->setText(QStringLiteral("Imported by · %1").arg(node.Users.size()));
  importsCount_->setText(QStringLiteral("Imports · %1").arg(node.Imports.size()));
  // Hovering must survive an unrelated present(), so the canvas is set only for a new module or
  // graph. shownGraph_ is compared, never dereferenced.
  if (key != shownModule_ || shared_.get() != shownGraph_) {
    shownModule_ = key;
    shownGraph_ = shared_.get();
    canvas_->setModule(key, shared_);
    // setModule() drops the canvas's focus without emitting focusChanged, so the page's copy and
    // the caption are reset by hand.
    focus_.clear();
    canvasCaption_->setText(QString::fromUtf8(kLegend));
  }
  noImporters_->setVisible(impact_.isEmpty());
  // setStringList() resets the model even for equal content, which would cost the view its
  // selection.
  if (filesModel_->stringList() != node.Files) filesModel_->setStringList(node.Files);
}
