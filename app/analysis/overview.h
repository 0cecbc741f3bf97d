#pragma once
// Overview: the dashboard of the loaded report (page 0): four metrics, the
// history's first and last dates, the period's commits per day, languages,
// growth, a 52-week heat map, the most changed files and the newest commits.
// Everything is recomputed from the index, the period and the report copy on
// each refresh; the page starts no work of its own. A file row selects the
// file; a commit row opens its patch in the source sheet.

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

#include "core/records.h"
#include "kit/page.h"

class ActivityChart;
class ElidedLabel;
class GrowthChart;
class HeatMap;
class QLabel;
class QVBoxLayout;
class Store;
struct OverviewModel;

class Overview : public Page {
  Q_OBJECT

 public:
  Overview(Store& s, const Report& r, QWidget* parent = nullptr);

  const std::optional<QDateTime>& hover() const { return hover_; }
  const std::optional<QDateTime>& heatDay() const { return heatDay_; }
  ActivityChart* activityChart() const { return activity_; }
  HeatMap* heatMap() const { return heat_; }

 protected:
  // Brings every region up to date with the index, the period and the report.
  void storeChanged() override;

 private:
  QWidget* metricsCard();
  QWidget* activityColumn();
  QWidget* languagesColumn();
  QWidget* listsRow();
  void showHover();
  void showHeatDay();
  void fill(QVBoxLayout* list, const QList<QWidget*>& rows);
  QString rowsKeyOf(const OverviewModel& model);
  void showRows(const OverviewModel& model);

  Report r_;
  std::optional<QDateTime> hover_;
  std::optional<QDateTime> heatDay_;
  std::optional<qint64> shownDays_;  // the period the activity chart opened on

  QList<QLabel*> metricValues_;
  QList<ElidedLabel*> metricLabels_;
  QLabel* since_ = nullptr;
  QLabel* last_ = nullptr;
  QLabel* hoverText_ = nullptr;
  QLabel* heatText_ = nullptr;
  ActivityChart* activity_ = nullptr;
  GrowthChart* growth_ = nullptr;
  HeatMap* heat_ = nullptr;
  QVBoxLayout* languages_ = nullptr;
  QVBoxLayout* changed_ = nullptr;
  QVBoxLayout* recent_ = nullptr;
  QString rowsKey_;             // what the list rows show
};
