/*
 * Keeps the points and value range of the last setPoints() and redraws from them on every paint,
 * the axes first and the line over them, with both directions scaled to the plot area.
 */
#include "analysis/growth_chart.h"

#include <QPainter>
#include <QPainterPath>

#include "analysis/chart_axes.h"
#include "kit/appearance.h"

GrowthChart::GrowthChart(QWidget* parent) : QWidget(parent) {
  setFixedHeight(110);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GrowthChart::setPoints(const QList<GrowthPoint>& points, const Domain& range) {
  points_ = points;
  range_ = range;
  update();
}

void GrowthChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = plotArea(QRectF(rect()));
  // A single day still gets a day of axis on either side.
  const qint64 from = points_.isEmpty() ? 0 : points_.first().day - (points_.size() == 1 ? 86400000 : 0);
  const qint64 to = points_.isEmpty() ? 0 : points_.last().day + (points_.size() == 1 ? 86400000 : 0);
  drawValueAxis(painter, area, range_, palette());
  drawDateAxis(painter, area, from, to, palette());
  // The axis calls come before this return, so they run without points too. The second test keeps
  // at() from dividing by zero when several points share one day.
  if (points_.isEmpty() || to <= from) return;
  const double span = range_.upper - range_.lower;
  // Pixel y grows downwards, so values are measured up from the bottom edge. With a single point
  // the span is two days and (day - from) / (to - from) is 1/2, which centres the dot.
  const auto at = [&](const GrowthPoint& point) {
    return QPointF(area.left() + double(point.day - from) / double(to - from) * area.width(),
                   area.bottom() - (double(point.lines) - range_.lower) / span * area.height());
  };
  const QColor teal = systemColor(SystemColor::Teal, isDark(palette()));
  if (points_.size() == 1) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(teal);
    painter.drawEllipse(at(points_.first()), 3.5, 3.5);
    return;
  }
  QPainterPath line(at(points_.first()));
  for (qsizetype i = 1; i < points_.size(); ++i) line.lineTo(at(points_[i]));
  painter.setPen(QPen(teal, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
}
