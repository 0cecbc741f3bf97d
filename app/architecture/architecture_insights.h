#pragma once
// ArchitectureInsights: page 14. Computes the six kinds of structural
// findings for the report's tip and the selected period, off the main
// thread, from the import graph that Store::graph keeps for the loaded tip,
// so a new period reruns only the analysis. One tile per kind with its count,
// the selected kind's hint and its findings with buttons to the file
// timeline, the dependency graph and, for hidden coupling, an evidence sheet
// listing the sampled commits that changed both files. A failed graph request
// replaces the content with its text.

#include <QList>
#include <QString>
#include <optional>

#include "architecture/findings_model.h"
#include "core/job_tracker.h"
#include "core/records.h"
#include "core/row_table.h"
#include "kit/page.h"

class QDialog;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class History;
enum class FindingAction;

class ArchitectureInsights : public Page {
  Q_OBJECT

 public:
  ArchitectureInsights(Store& s, const Report& r, QWidget* parent = nullptr);

  static const QStringList& names();
  static const QStringList& hints();

  const std::optional<Findings>& result() const { return result_; }
  const QString& error() const { return error_; }
  int kind() const { return kind_; }
  void setKind(int kind);
  // What an entry's button does.
  void act(const Finding& finding, FindingAction action);
  // The evidence sheet while it is open, else null.
  QDialog* evidenceSheet() const { return sheet_; }
  History* evidenceList() const { return sheetList_; }
  QListView* list() const { return list_; }

 protected:
  void storeChanged() override;

 private:
  void refresh();
  void analyse(const ModuleGraph& graph);
  void present();
  void restyleTiles();
  void openEvidence(const Finding& finding);
  QList<Commit> evidenceCommits() const;

  Report r_;
  std::optional<Findings> result_;
  int kind_ = 0;
  QString error_;
  std::optional<Finding> evidence_;

  QString key_;
  JobTracker graphJobs_{this};
  JobTracker analysis_{this};
  QStackedWidget* stack_;
  QLabel* failure_;
  QList<QPushButton*> tiles_;
  QList<QLabel*> counts_;
  QLabel* hint_;
  QLabel* period_;
  QLabel* clippedNote_;
  QStackedWidget* rows_;
  QListView* list_;
  RowTable<Finding>* model_;
  QDialog* sheet_ = nullptr;
  History* sheetList_ = nullptr;
};
