/*
 * Renders one picture through the same scene code as the movie. The preview index selects a
 * timeline position and, in growth mode, a pair of neighbouring frames; the scene is then drawn at
 * the end of its transition, where the second frame is fully in place. A film built on the way is
 * returned with the still, so that the caller can pass it in again.
 */
#include "film/film_preview.h"

#include "core/error.h"

#include <QPainter>

#include <algorithm>

int previewPosition(const FilmOptions& options, int previewIndex) {
  switch (previewIndex) {
    case 1: return (options.start + options.end) / 2;
    case 2: return options.end;
    default: return options.start;
  }
}

std::pair<int, int> previewPair(int frames, int previewIndex) {
  // With 41 frames, index 1 gives k 40 and the pair (19, 20), and index 2 gives (39, 40). A k of 0
  // or 1 stays at (0, 0), so previous does not become -1.
  const int k = (std::max(frames, 1) - 1) * previewIndex;
  const int next = k / 2;
  const int previous = k > 1 ? k / 2 - 1 : 0;
  return {previous, next};
}

QImage halfSizeStill(const FilmScene& scene, const FilmOptions& options, const QString& title, double progress) {
  QImage image(options.width() / 2, options.height() / 2, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  QPainter painter(&image);
  // The scene draws in full movie pixels; this maps them onto the half-size image.
  painter.scale(0.5, 0.5);
  scene.draw(painter, options, title, 1, progress);
  return image;
}

Preview makePreview(const Report& r, const std::optional<Lookup>& lookup, const FilmOptions& options,
                    int previewIndex, const std::optional<CachedFilm>& cached, const Task& task) {
  const int position = previewPosition(options, previewIndex);
  const Lookup* known = lookup ? &*lookup : nullptr;
  const auto frame = [&](int at) { return previewFrame(r, known, at, options, task); };
  Preview result;
  FilmScene scene;
  if (options.growth) {
    if (cached && cached->options == options) {
      result.built.reset();
    } else {
      result.built = CachedFilm{options, GrowthFilm(options, frame, task)};
    }
    const GrowthFilm& film = result.built ? result.built->film : cached->film;
    const auto [previous, next] = previewPair(int(film.frames.size()), previewIndex);
    scene = FilmScene(film.frames[previous], film.frames[next], film.lines, previous);
  } else {
    const FilmFrame still = frame(position);
    // With the same frame on both sides each tile finds its own old rectangle and stays put.
    scene = FilmScene(still, still, {}, 0);
  }
  if (task.isCancelled()) throw Error::cancellation();
  const double progress = double(position - options.start) / double(std::max(options.end - options.start, 1));
  result.still = halfSizeStill(scene, options, filmTitle(r), progress);
  return result;
}
