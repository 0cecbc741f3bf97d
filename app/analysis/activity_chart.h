#pragma once
// ActivityChart: the overview's commits per day as bars on a time axis that
// scrolls sideways (wheel or the bar below) over a fixed visible length. The
// pointer's date is reported as the hover; leaving reports none. Paints only
// the bars in view, so a long history costs nothing extra.

#include <QList>
#include <QScrollBar>
#include <QWidget>

#include <optional>

#include "analysis/overview_model.h"

class ActivityChart : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityChart(QWidget* parent = nullptr);

  // New bars and window; `rewind` goes back to the window's start.
  void setBars(const QList<ActivityBar>& bars, const ActivityWindow& window, bool rewind);
  // The time at the leading edge of the plot.
  qint64 scrolledTo() const { return from_; }
  void scrollTo(qint64 msecs);
  const ActivityWindow& window() const { return window_; }
  // The time under a point of the widget.
  qint64 timeAt(double x) const;

 signals:
  void hovered(std::optional<qint64> msecs);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QRectF plot() const;
  void syncBar();

  QList<ActivityBar> bars_;
  ActivityWindow window_;
  Domain counts_;
  qint64 from_ = 0;
  std::optional<qint64> hover_;
  QScrollBar* scroll_;
};
