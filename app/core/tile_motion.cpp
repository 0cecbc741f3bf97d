/*
 * Blends one set of tiles into another, matched by path. framesBetween() starts from frames, not
 * tiles, so its own result can be the start of the next change; restingFrames() gives that start
 * when nothing is moving. Its progress is expected to have passed through easeInOut().
 */
#include "core/tile_motion.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }

QRectF mix(const QRectF& a, const QRectF& b, double t) {
  return {mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t), mix(a.height(), b.height(), t)};
}

QColor mix(const QColor& a, const QColor& b, double t) {
  // An invalid colour has no components to blend, so the target's colour applies from the first
  // frame.
  if (!a.isValid() || !b.isValid()) return b;
  return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)),
                          float(mix(a.blueF(), b.blueF(), t)), float(mix(a.alphaF(), b.alphaF(), t)));
}

}  // namespace

QRectF TileFrame::drawn() const {
  const QPointF centre = tile.rect.center();
  const double w = tile.rect.width() * scale;
  const double h = tile.rect.height() * scale;
  return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

QList<TileFrame> restingFrames(const QList<Tile>& tiles) {
  QList<TileFrame> frames;
  frames.reserve(tiles.size());
  for (const Tile& tile : tiles) frames.append(TileFrame{tile, 1, 1});
  return frames;
}

QList<TileFrame> framesBetween(const QList<TileFrame>& from, const QList<Tile>& to, double t) {
  QHash<QString, qsizetype> before;
  before.reserve(from.size());
  // If a path occurs twice in `from`, the later index replaces the earlier, whose frame then
  // counts as unmatched and fades out.
  for (qsizetype i = 0; i < from.size(); ++i) before.insert(from[i].tile.path, i);

  QList<TileFrame> frames;
  frames.reserve(to.size() + from.size());
  QList<bool> matched(from.size(), false);
  for (const Tile& tile : to) {
    const auto hit = before.constFind(tile.path);
    if (hit == before.constEnd()) {
      // At t = 0.5 a new tile has scale 0.8 and opacity 0.5.
      frames.append(TileFrame{tile, mix(0.6, 1, t), t});
      continue;
    }
    const TileFrame& old = from[*hit];
    matched[*hit] = true;
    Tile moving = tile;
    moving.rect = mix(old.tile.rect, tile.rect, t);
    moving.color = mix(old.tile.color, tile.color, t);
    frames.append(TileFrame{moving, mix(old.scale, 1, t), mix(old.opacity, 1, t)});
  }
  if (t < 1)
    for (qsizetype i = 0; i < from.size(); ++i)
      if (!matched[i]) {
        const TileFrame& old = from[i];
        frames.append(TileFrame{old.tile, mix(old.scale, 0.82, t), mix(old.opacity, 0, t)});
      }
  return frames;
}

double easeInOut(double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Solve x(u) = t for the curve's parameter, then return y(u).
  const auto x = [](double u) { return 3 * (1 - u) * (1 - u) * u * 0.42 + 3 * (1 - u) * u * u * 0.58 + u * u * u; };
  // x(u) rises over 0 to 1, so halving the interval 40 times narrows u to about 1e-12.
  double lo = 0, hi = 1, u = t;
  for (int i = 0; i < 40; ++i) {
    u = (lo + hi) / 2;
    if (x(u) < t) lo = u;
    else hi = u;
  }
  // The curve's first control point has y = 0, so its term drops out.
  return 3 * (1 - u) * u * u + u * u * u;
}
