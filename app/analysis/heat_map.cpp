/*
 * Paints one rounded cell per day from the stored counts and reports the cell under the pointer
 * through hovered(), with hover_ holding the last cell sent so that the signal goes out only on a
 * change.
 */
#include "analysis/heat_map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "analysis/overview_model.h"
#include "kit/appearance.h"

HeatMap::HeatMap(QWidget* parent) : QWidget(parent) {
  setFixedHeight(int(heat::height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Without tracking, move events would arrive only while a mouse button is held.
  setMouseTracking(true);
}

void HeatMap::setCounts(const QList<qint64>& counts) {
  counts_ = counts;
  update();
}

void HeatMap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QColor filled = systemColor(SystemColor::Indigo, isDark(palette()));
  const QColor empty = secondary(palette());
  for (int i = 0; i < heat::cells; ++i) {
    // value() gives 0 past the end, so a short or empty list paints the remaining cells as days
    // without commits.
    const qint64 commits = counts_.value(i, 0);
    QColor color = commits > 0 ? filled : empty;
    color.setAlphaF(float(heat::opacity(commits)));
    QPainterPath path;
    path.addRoundedRect(heat::cell(i, width()), 2, 2);
    painter.fillPath(path, color);
  }
}

void HeatMap::mouseMoveEvent(QMouseEvent* event) {
  const int cell = heat::cellAt(event->position(), width());
  if (hover_ == cell) return;
  hover_ = cell;
  emit hovered(cell);
}

void HeatMap::leaveEvent(QEvent*) {
  if (!hover_) return;
  hover_.reset();
  emit hovered(std::nullopt);
}
