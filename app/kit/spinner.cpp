/*
 * Draws a ring of fading spokes and moves the darkest one a step clockwise on each timer tick. The
 * timer runs between the show and hide events; phase_ survives hiding, so the turn goes on where
 * it stopped.
 */
#include "kit/spinner.h"

#include <QPainter>

namespace {
constexpr int spokes = 8;
}

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
  // Eight steps of 90 ms make one turn in 720 ms.
  timer_.setInterval(90);
  connect(&timer_, &QTimer::timeout, this, [this] {
    phase_ = (phase_ + 1) % spokes;
    update();
  });
}

void Spinner::showEvent(QShowEvent*) { timer_.start(); }

void Spinner::hideEvent(QHideEvent*) { timer_.stop(); }

void Spinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(width() / 2.0, height() / 2.0);
  const double radius = std::min(width(), height()) / 2.0;
  const QColor ink = palette().color(QPalette::WindowText);
  for (int i = 0; i < spokes; ++i) {
    QColor spoke = ink;
    // The spoke at the phase is darkest; the others fade behind it.
    const int age = (phase_ - i + spokes) % spokes;
    // At phase 2, spoke 1 has age 1 and opacity 0.9, while spoke 3 has age (2 - 3 + 8) % 8 = 7 and
    // opacity 0.3.
    spoke.setAlphaF(1.0f - 0.8f * static_cast<float>(age) / spokes);
    QPen pen(spoke, std::max(1.5, radius / 4.5), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.save();
    painter.rotate(360.0 * i / spokes);
    painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
    painter.restore();
  }
}
