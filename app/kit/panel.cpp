/*
 * Draws the card background behind a single content widget. Panel::paintEvent() only hands its
 * rectangle and palette to paintPanel(), which a delegate can call with its own painter, so both
 * kinds of card share one drawing routine.
 */
#include "kit/panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "kit/appearance.h"

Panel::Panel(QWidget* content, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(content);
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPanel(painter, rect(), palette());
}

void paintPanel(QPainter& painter, const QRectF& rect, const QPalette& palette) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The 1-wide outline straddles its path, so half a unit of inset keeps it inside: a rect from 0
  // to 100 gives a path from 0.5 to 99.5.
  const QRectF card = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(card, 11, 11);
  QColor fill = palette.color(QPalette::Base);
  fill.setAlphaF(0.65f);
  painter.fillPath(path, fill);
  QColor edge = secondary(palette);
  edge.setAlphaF(0.18f);
  QPen pen(edge, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  painter.strokePath(path, pen);
  painter.restore();
}

Panel* panel(QWidget* content) { return new Panel(content); }
