/*
 * Paints one movie picture from two laid-out frames. The constructor indexes the first frame's
 * rectangles and blobs and the second frame's paths; draw() uses these to tell leaving, staying
 * and arriving tiles apart, each with its own opacity or motion. Background and header are painted
 * first, then the tiles, then the footer. Coordinates are canvas units with y up, and Canvas
 * carries the transforms that bring shapes and texts into the painter's space.
 */
#include "film/film_scene.h"

#include "core/presentation.h"
#include "film/film_font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

double eased(double t) { return t * t * (3 - 2 * t); }

FilmScene::FilmScene(const FilmFrame& previous, const FilmFrame& next, const QList<qint64>& history, int segment)
    : history(history), segment(segment), previous(previous), next(next) {
  for (const FilmFrame::Tile& tile : previous.tiles) {
    blobs.insert(tile.path, tile.blob);
    if (!previousRects.contains(tile.path)) previousRects.insert(tile.path, tile.rect);
  }
  for (const FilmFrame::Tile& tile : next.tiles) nextPaths.insert(tile.path);
}

namespace {

QColor gray(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }

// Shapes go through `up` (the y-up canvas); texts are set upright through
// `down` at the mapped baseline, so glyphs are never mirrored.
struct Canvas {
  QPainter& painter;
  QTransform up;
  QTransform down;
  double height;

  void fill(const QRectF& rect, const QColor& color) const {
    // Each helper sets its own transform, because the previous call may have left the other one in
    // place.
    painter.setTransform(up);
    painter.fillRect(rect, color);
  }

  void text(const QString& line, int size, const QColor& color, QPointF baseline, double width) const {
    const QFont font = filmFont(size);
    const QFontMetricsF metrics(font);
    QString shown = metrics.elidedText(line, Qt::ElideRight, width);
    // If elision leaves nothing, the full line is drawn instead of a blank.
    if (shown.isEmpty()) shown = line;
    painter.setTransform(down);
    painter.setFont(font);
    painter.setPen(color);
    // The baseline is measured from the bottom edge and flipped here: 32 on a canvas 1080 high
    // becomes 1048.
    painter.drawText(QPointF(baseline.x(), height - baseline.y()), shown);
  }
};

QRectF lerp(const QRectF& a, const QRectF& b, double e) {
  return {a.x() + e * (b.x() - a.x()), a.y() + e * (b.y() - a.y()), a.width() + e * (b.width() - a.width()),
          a.height() + e * (b.height() - a.height())};
}

// Tiles lose 2 units on each edge when drawn, so one 6 wide would be only 2 wide.
bool visible(const QRectF& rect) { return rect.width() > 6 && rect.height() > 6; }

// Only the difference is rounded, so e 0 gives `from` itself; 100 to 250 at e 0.5 gives 175.
qint64 between(qint64 from, qint64 to, double e) { return from + std::llround(e * double(to - from)); }

}  // namespace

void FilmScene::draw(QPainter& painter, const FilmOptions& options, const QString& title, double t,
                     double progress) const {
  const double k = options.edge / 1080.0;
  const QSizeF size = options.canvas();
  const double W = size.width();
  const double H = size.height();
  // The caller's transform has to be read before anything is drawn, since the helpers replace the
  // painter's transform instead of adding to it.
  const QTransform base = painter.worldTransform();
  // Factors apply from left to right: y is flipped to H - y, then scaled by k, which is 2 for an
  // edge of 2160, then carried through the caller's transform.
  const Canvas canvas{painter, QTransform(1, 0, 0, -1, 0, H) * QTransform::fromScale(k, k) * base,
                      QTransform::fromScale(k, k) * base, H};
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  canvas.fill(QRectF(0, 0, W, H), QColor::fromRgbF(0.052f, 0.065f, 0.1f));
  // A date or commit number has no value in between, so both switch halfway through the
  // transition, while the growth counters run smoothly.
  const FilmFrame& near = t < 0.5 ? previous : next;
  const double e = eased(t);
  const QString date = near.date;

  const qint64 files = between(previous.count, next.count, e);
  const qint64 lines = between(previous.lines, next.lines, e);
  if (options.growth) {
    canvas.text(options.anonymous ? QStringLiteral("Repository growth") : title, 47, gray(1), {48, H - 76}, W - 430);
    canvas.text(date, 32, gray(0.72), {W - 340, H - 76}, 300);
    const QString counter = grouped(files) + QStringLiteral(" files    /    ") + grouped(lines) +
                            QStringLiteral(" lines    /    Commit ") + QString::number(near.position + 1);
    canvas.text(counter, 36, gray(1), {48, H - 142}, W - 96);
    // The growth film scales its tiles within this same rectangle, so the space a smaller frame
    // does not cover shows as a grey plate.
    canvas.fill(QRectF(48, 184, W - 96, H - 368), gray(0.16));
  } else {
    canvas.text(options.anonymous ? QStringLiteral("Repository history") : title, 43, gray(1), {48, H - 77}, W - 480);
    canvas.text(date, 32, gray(0.72), {W - 340, H - 76}, 300);
    const QString info = grouped(near.count) + QStringLiteral(" files     \u00B7     ") + grouped(near.lines) +
                         QStringLiteral(" lines     \u00B7     Commit ") + QString::number(near.position + 1);
    canvas.text(info, 25, gray(0.72), {48, H - 130}, W - 96);
  }

  // The flash is 0 at t 0, full at t 0.5 and practically gone at t 1, so a still at t 1 shows no
  // highlight.
  const double flash = std::sin(std::numbers::pi * t);
  const auto tile = [&](const FilmFrame::Tile& tile, const QRectF& rect, double alpha, bool changed) {
    painter.save();
    painter.setOpacity(alpha);
    // The clip path is read in the current coordinates, so the transform must be set before it.
    // The surrounding save and restore keep clip and opacity from reaching later drawing.
    painter.setTransform(canvas.up);
    const QRectF inner = rect.adjusted(2, 2, -2, -2);
    // A radius above half a side would bulge past the rectangle.
    const double radius = std::min({7.0, inner.width() / 2, inner.height() / 2});
    QPainterPath shape;
    shape.addRoundedRect(inner, radius, radius);
    painter.setClipPath(shape);
    painter.fillRect(inner, tile.color);
    if (changed) {
      painter.fillRect(inner, QColor::fromRgbF(1, 1, 1, float(0.34 * flash)));
      // The pen is centred on the edge and the clip removes its outer half, so 5 of the 10 units
      // show.
      QPen glow(QColor::fromRgbF(0.6f, 1, 0.96f, float(std::clamp(flash, 0.0, 1.0))), 10);
      glow.setJoinStyle(Qt::MiterJoin);
      painter.setPen(glow);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(inner);
    }
    // With y up, bottom() is the tile's upper edge in the picture, and the baseline sits 30 units
    // beneath it.
    if (!tile.label.isEmpty() && inner.width() > 96 && inner.height() > 42)
      canvas.text(tile.label, 20, gray(1), {inner.left() + 12, inner.bottom() - 30}, inner.width() - 24);
    painter.restore();
  };

  // Leaving tiles fade at their old place and are drawn first, so that staying and arriving tiles
  // cover them.
  for (const FilmFrame::Tile& outgoing : previous.tiles) {
    if (nextPaths.contains(outgoing.path)) continue;
    if (visible(outgoing.rect) && 1 - e > 0) tile(outgoing, outgoing.rect, 1 - e, false);
  }
  for (const FilmFrame::Tile& incoming : next.tiles) {
    const auto kept = previousRects.constFind(incoming.path);
    if (kept != previousRects.constEnd()) {
      const QRectF rect = lerp(*kept, incoming.rect, e);
      // The remainder tile has an empty blob in both frames and therefore does not flash.
      const bool changed = options.growth && incoming.blob != blobs.value(incoming.path);
      if (visible(rect)) tile(incoming, rect, 1, changed);
      continue;
    }
    QRectF rect = incoming.rect;
    // In growth mode a new tile also opens from its centre: at e 0.5 a width of 100 loses 25 at
    // each side.
    if (options.growth) {
      const double dx = (1 - e) * rect.width() / 2;
      const double dy = (1 - e) * rect.height() / 2;
      rect.adjust(dx, dy, -dx, -dy);
    }
    if (visible(rect) && e > 0) tile(incoming, rect, e, false);
  }

  if (options.growth && !history.isEmpty()) {
    const qsizetype n = history.size();
    // The floor of 1 avoids a division by zero when every total is 0.
    const double m = double(std::max<qint64>(*std::max_element(history.begin(), history.end()), 1));
    // There is one gap fewer than samples: 41 samples on a 1920 wide canvas stand 45.6 apart.
    const double step = (W - 96) / double(std::max<qsizetype>(n - 1, 1));
    // Totals map to heights from 83 for none to 147 for the greatest.
    const auto y = [m](double v) { return 83 + v * 64 / m; };
    // A still of one sample stands at that sample, not halfway to the next.
    const bool moving = segment + 1 < n && previous.position != next.position;
    QPainterPath path(QPointF(48, 83));
    path.lineTo(48, y(double(history[0])));
    for (int i = 1; i <= segment && i < n; ++i) path.lineTo(48 + i * step, y(double(history[i])));
    // While moving, x and height both follow e, so the dot travels along the straight line between
    // two samples.
    const QPointF dot(48 + step * (segment + (moving ? e : 0)), y(double(lines)));
    path.lineTo(dot);
    const QColor mint = QColor::fromRgbF(0.35f, 0.9f, 0.81f);
    painter.setTransform(canvas.up);
    QPen pen(mint, 5);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mint);
    painter.drawEllipse(dot, 8, 8);
    canvas.text(QStringLiteral("Vistrel    /    Total lines"), 29, gray(0.72), {48, 26}, W - 96);
  } else {
    canvas.fill(QRectF(48, 78, W - 96, 5), gray(0.25));
    canvas.fill(QRectF(48, 78, progress * (W - 96), 5), QColor::fromRgbF(0.53f, 0.58f, 1));
    canvas.text(QStringLiteral("Vistrel"), 24, gray(0.72), {48, 32}, W - 96);
  }
}
