/*
 * Paints a filled circle into a widget of fixed size; a new colour needs only a repaint.
 */
#include "kit/dot.h"

#include <QPainter>

Dot::Dot(const QColor& color, int size, QWidget* parent) : QWidget(parent), color_(color) {
  setFixedSize(size, size);
}

void Dot::setColor(const QColor& color) {
  color_ = color;
  update();
}

void Dot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Without this the circle would get an outline in the default pen.
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  painter.drawEllipse(rect());
}
