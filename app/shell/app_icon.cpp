/*
 * Draws the icon as vector shapes on a 100 by 100 grid scaled to the requested size, back to
 * front: tile, bars, line, dots. appIcon gathers seven sizes into one QIcon.
 */
#include "shell/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

#include "kit/colors.h"

QImage appIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // All coordinates below are grid units: at 16 pixels, one unit is 0.16 pixel.
  p.scale(size / 100.0, size / 100.0);

  // Tile: a margin like the desktop's own icons, then a rounded square.
  const QRectF tile(6, 6, 88, 88);
  QPainterPath shape;
  shape.addRoundedRect(tile, 21, 21);
  QLinearGradient ground(tile.topLeft(), tile.bottomRight());
  ground.setColorAt(0, QColor(46, 52, 110));
  ground.setColorAt(1, Color::night());
  p.fillPath(shape, ground);
  // Keeps everything drawn later inside the rounded tile.
  p.setClipPath(shape);

  // Rising bars: the code growing over time.
  constexpr std::array<double, 5> heights = {18, 27, 23, 38, 50};
  // The gradient spans the grid, not each bar, so taller bars reach further into the end colour.
  QLinearGradient bars(QPointF(0, 84), QPointF(0, 30));
  bars.setColorAt(0, QColor(68, 84, 190));
  bars.setColorAt(1, Color::iris());
  for (size_t i = 0; i < heights.size(); ++i) {
    QPainterPath bar;
    // Bars stand on y = 80: the last starts at x = 73 and rises to y = 30.
    bar.addRoundedRect(QRectF(19 + i * 13.5, 80 - heights[i], 9, heights[i]), 3, 3);
    p.fillPath(bar, bars);
  }

  // The line of commits across time.
  QPainterPath line;
  line.moveTo(14, 56);
  line.cubicTo(34, 56, 38, 34, 56, 36);
  line.cubicTo(70, 37, 74, 26, 86, 24);
  p.setPen(QPen(QColor(235, 238, 255), 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(line);
  p.setPen(QPen(Color::night(), 2.2));
  p.setBrush(QColor(235, 238, 255));
  for (const QPointF& dot : {QPointF(27, 54.2), QPointF(56, 36), QPointF(80, 25.5)}) p.drawEllipse(dot, 4.6, 4.6);
  p.end();
  return image;
}

QIcon appIcon() {
  QIcon icon;
  // Each size is drawn afresh instead of scaled from one bitmap, which keeps small icons sharper.
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
  return icon;
}
