#pragma once
// GrowthFilm: every frame of a growth movie, fetched in sample order and laid
// out again from one slicing tree planned on the largest weight of each path,
// each frame's covered area scaled by √(total / largest total) from the panel's
// bottom-left corner. Frames without weights (composition frames, or no files
// anywhere) come back as they were fetched.
//
// Runs in the calling thread. Throws Error::cancellation() when `task` is
// cancelled before a frame is fetched or laid out, and whatever `frame` throws.

#include "core/task.h"
#include "film/film_frame.h"
#include "film/film_options.h"

#include <QList>

#include <functional>

using FrameFunction = std::function<FilmFrame(int position)>;

struct GrowthFilm {
  QList<FilmFrame> frames;  // one per sampled position, in sample order
  QList<qint64> lines;      // each frame's `lines`, for the growth chart

  GrowthFilm() = default;
  GrowthFilm(const FilmOptions& options, const FrameFunction& frame, const Task& task = {});
};
