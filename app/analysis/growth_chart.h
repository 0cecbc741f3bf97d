#pragma once
// GrowthChart: the estimated line count of the first-parent history over the
// period, one teal line through the days in order (a point for a single day),
// on the value range that growthDomain gives. No scrolling, no selection.

#include <QList>
#include <QWidget>

#include "analysis/overview_model.h"

class GrowthChart : public QWidget {
  Q_OBJECT

 public:
  explicit GrowthChart(QWidget* parent = nullptr);

  void setPoints(const QList<GrowthPoint>& points, const Domain& range);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<GrowthPoint> points_;
  Domain range_;
};
