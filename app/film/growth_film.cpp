/*
 * Samples all frames first, then replaces their separate layouts with one shared partition planned
 * from each path's largest weight in the film. The plan needs those maxima, so no tile can be
 * placed before the last frame is sampled.
 */
#include "film/growth_film.h"

#include "core/error.h"
#include "film/growth_partition.h"

#include <QHash>

#include <algorithm>
#include <cmath>

GrowthFilm::GrowthFilm(const FilmOptions& options, const FrameFunction& frame, const Task& task) {
  GrowthPartition::Weights largest;
  for (const int position : options.indices()) {
    if (task.isCancelled()) throw Error::cancellation();
    frames.append(frame(position));
    const FilmFrame& added = frames.constLast();
    for (auto it = added.weights.begin(); it != added.weights.end(); ++it) {
      qint64& held = largest[it.key()];
      held = std::max(held, it.value());
    }
  }
  lines.reserve(frames.size());
  for (const FilmFrame& f : frames) lines.append(f.lines);
  // Without weights the frames keep their own layout; frames and line totals are already filled.
  if (largest.isEmpty()) return;

  const QSizeF canvas = options.canvas();
  const double width = canvas.width() - 96;
  const double height = canvas.height() - 368;
  const GrowthPartition tree = GrowthPartition::plan(largest, QRectF(48, 184, width, height), true);

  qint64 greatest = 0;
  for (const FilmFrame& f : frames) {
    qint64 total = 0;
    for (const qint64 weight : f.weights) total += weight;
    greatest = std::max(greatest, total);
  }
  for (FilmFrame& f : frames) {
    if (task.isCancelled()) throw Error::cancellation();
    QHash<QString, QRectF> placed;
    // `placed` is filled through the callback, so the placer must run before the tiles look up
    // their rectangles.
    const auto [total, placer] =
        tree.layout(f.weights, [&placed](const QString& path, const QRectF& rect) { placed.insert(path, rect); });
    if (total <= 0) continue;
    // The area follows the total, so a quarter of the greatest total gives half the width and half
    // the height.
    const double s = std::sqrt(double(total) / double(greatest));
    placer(QRectF(48, 184, s * width, s * height));
    for (FilmFrame::Tile& tile : f.tiles) tile.rect = placed.value(tile.path);
  }
}
