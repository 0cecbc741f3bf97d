#pragma once
// The export sheet's preview: a half-size still of the film at the start,
// middle or end of the chosen range, drawn by the movie's own scene. In
// growth mode the whole growth film is needed; a film built for equal
// options is reused. Blocks: run it off the main thread.

#include "core/task.h"
#include "film/film_options.h"
#include "film/film_scene.h"
#include "film/film_sources.h"
#include "film/growth_film.h"

#include <QImage>

#include <optional>
#include <utility>

// Start (0), middle (1) or end (2) of the range.
int previewPosition(const FilmOptions& options, int previewIndex);

// The growth film's frames drawn for a preview: (previous, next) of n frames.
std::pair<int, int> previewPair(int frames, int previewIndex);

// The still of `scene` at t 1, at half the movie's size.
QImage halfSizeStill(const FilmScene& scene, const FilmOptions& options, const QString& title, double progress);

struct CachedFilm {
  FilmOptions options;
  GrowthFilm film;
};

struct Preview {
  QImage still;
  std::optional<CachedFilm> built;  // a growth film made for this preview
};

// Throws what the frames throw, or Error::cancellation().
Preview makePreview(const Report& r, const std::optional<Lookup>& lookup, const FilmOptions& options,
                    int previewIndex, const std::optional<CachedFilm>& cached, const Task& task);
