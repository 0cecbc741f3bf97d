#pragma once
// FileTimeline: the first-parent history of the selected file (page 10): a
// chart of its line count or its monthly changes, a summary of the current
// revision and the list of revisions with their source, patch and
// time-machine actions. Each new selected path asks the engine once, on the
// engine pool; a newer path or the page's end kills the request. Coming
// into view without a file selected, it selects the first file there.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "analysis/file_timeline_model.h"
#include "core/job_tracker.h"
#include "core/outcome.h"
#include "core/records.h"
#include "kit/page.h"

class Dot;
class ElidedLabel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class SegmentedPicker;
class TimelineChart;
class UnavailableView;

class FileTimeline : public Page {
  Q_OBJECT

 public:
  FileTimeline(Store& s, const Report& r, QWidget* parent = nullptr);

  const QList<TimelineRow>& rows() const { return rows_; }
  const QString& failure() const { return failure_; }
  bool busy() const { return busy_; }
  const std::optional<QString>& selection() const { return selection_; }
  void setSelection(const std::optional<QString>& hash);
  bool monthly() const { return monthly_; }
  void setMonthly(bool monthly);
  // The chart's x selection: a date picks the nearest revision, none keeps it.
  void setSelectedDate(const std::optional<QDateTime>& date);
  JobTracker& jobs() { return jobs_; }
  QListView* list() const { return list_; }
  TimelineChart* chart() const { return chart_; }

  // Shows the engine's answer for the requested path: its revisions or its failure.
  void apply(const Outcome<Report>& answer);

  // The buttons of a revision's entry, as a click on them does it.
  void source(int row);
  void diff(int row);
  void snapshot(int row);

 protected:
  void storeChanged() override;
  void showEvent(QShowEvent* event) override;

 private:
  void request();
  void present();
  void summarise();

  Report r_;
  QList<TimelineRow> rows_;
  QString failure_;
  bool busy_ = false;
  std::optional<QString> selection_;
  bool monthly_ = false;
  std::optional<QDateTime> selectedDate_;
  std::optional<QString> requested_;  // the path the rows belong to
  JobTracker jobs_{this};

  ElidedLabel* path_;
  QStackedWidget* body_;
  UnavailableView* empty_;
  SegmentedPicker* measure_;
  QLabel* counts_;
  TimelineChart* chart_;
  Dot* authorDot_;
  QLabel* author_;
  QLabel* date_;
  QLabel* lines_;
  QPushButton* largest_;
  TimelineModel* model_;
  QListView* list_;
};
