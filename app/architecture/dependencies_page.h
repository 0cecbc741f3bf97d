#pragma once
// Dependencies: page 13, the import graph of the local modules at the
// report's tip, centred on the module of the selected file. The graph comes
// from Store::graph; the path mapping with the sorted keys and the
// transitive importers are computed off the main thread (the importers keyed
// by tip and module). A selection outside every module is replaced at start
// by a module in a cycle, else one that imports something, else the first.
// Choosing a module (node rows, the Cycles menu, canvas peers) puts the
// selected file on the page's back trail; a search text lists matching
// modules in place of the module view.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/job_tracker.h"
#include "core/records.h"
#include "kit/page.h"

class DependencyCanvas;
class ElidedLabel;
class NodeListModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QStringListModel;
class QToolButton;
class SegmentedPicker;
class UnavailableView;

class Dependencies : public Page {
  Q_OBJECT

 public:
  Dependencies(Store& s, const Report& r, QWidget* parent = nullptr);

  void select(const QString& key);
  void back();
  void setSearch(const QString& text);
  void setMode(int mode);
  // The "Source" and "Coupling" buttons.
  void openSource();
  void openCoupling();

  const std::optional<ModuleGraph>& graph() const { return graph_; }
  const QString& failure() const { return failure_; }
  const QStringList& trail() const { return trail_; }
  const QStringList& impact() const { return impact_; }
  int mode() const { return mode_; }
  QString selectedModule() const;
  DependencyCanvas* canvas() const { return canvas_; }
  // The node list of the current mode or search.
  NodeListModel* nodes() const;
  QToolButton* cyclesMenu() const { return cycles_; }

 protected:
  void storeChanged() override;

 private:
  void loadGraph();
  void refreshImpact();
  void present();
  QListView* nodeList(NodeListModel* model);

  Report r_;
  std::optional<ModuleGraph> graph_;
  std::shared_ptr<const ModuleGraph> shared_;
  QHash<QString, QString> mapping_;
  QStringList keys_;
  QString failure_;
  QStringList trail_;
  QString search_;
  int mode_ = 0;
  QStringList impact_;
  QString focus_;

  JobTracker graphJobs_{this};
  JobTracker keysJob_{this};
  JobTracker impactJob_{this};
  QString shownModule_;
  const ModuleGraph* shownGraph_ = nullptr;

  QStackedWidget* states_;
  QLabel* failureText_;
  QPushButton* backButton_;
  QLineEdit* searchField_;
  QToolButton* cycles_;
  QLabel* countLine_;
  QStackedWidget* body_;  // module view or search list
  ElidedLabel* moduleKey_;
  QLabel* cycleIcon_;
  QLabel* cycleLabel_;
  SegmentedPicker* picker_;
  QStackedWidget* modes_;
  QLabel* importedBy_;
  QLabel* importsCount_;
  DependencyCanvas* canvas_;
  QLabel* canvasCaption_;
  QLabel* noImporters_;
  NodeListModel* impactModel_;
  QStringListModel* filesModel_;
  NodeListModel* allModel_;
  NodeListModel* searchModel_;
};
