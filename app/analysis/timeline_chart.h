#pragma once
// TimelineChart: one file's history in 120 points. "Physical lines" draws
// the line count per revision in iris (the current revision as a larger
// orange point); "Monthly changes" stacks one bar unit per revision in its
// calendar month, coloured by author. Unindexed revisions are not drawn.
// Moving the pointer over the plot reports the date under it; leaving it
// reports none.

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

#include "analysis/file_timeline_model.h"
#include "core/presentation.h"

class TimelineChart : public QWidget {
  Q_OBJECT

 public:
  explicit TimelineChart(QWidget* parent = nullptr);

  void setRows(const QList<TimelineRow>& rows);
  void setCurrent(qsizetype current);
  void setMonthly(bool monthly);
  // The date at a point of the widget.
  QDateTime dateAt(double x) const;

 signals:
  void dateChanged(const std::optional<QDateTime>& date);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Point {
    qint64 at;     // ms since 1970
    qint64 lines;
    qsizetype row;
  };
  struct Segment {
    qint64 month;  // ms of the month's start
    int level;     // position in its stack, from 0
    QColor color;
  };
  void span(qint64& from, qint64& to) const;

  QList<Point> points_;
  QList<Segment> segments_;
  qint64 peakLines_ = 0;
  int peakMonth_ = 0;
  qint64 firstMonth_ = 0, lastMonth_ = 0;  // month starts, ms
  qsizetype current_ = 0;
  bool monthly_ = false;
};
