#pragma once
// writeMovie: renders a film as an MP4 with one H.264 stream at 24 pictures
// a second, exactly options.seconds long, and puts it at `path`.
//
// It samples options.indices(), asks `frame` for each sample (in growth mode
// all of them first, to build the growth film; otherwise one just before the
// pictures that end at it), draws every picture with the FilmScene of the two
// samples around it on a few workers, encodes them in order, and writes to
// ".vistrel-<UUID>.mp4" beside `path`. Only after the trailer and the close
// succeed is that file renamed over `path`; every other way out removes it,
// and an existing file at `path` stays as it was.
//
// Blocks the calling thread: call it off the main thread. `progress` is
// called from that thread with i / N every 6 pictures and with 1 once the
// movie is in place. `task` is checked before each segment and picture,
// while the growth film is built, and once more before the rename.
// Throws Error: cancellation, the writer's own texts (movieError), the
// library's own text for a failed call (av_strerror), or what `frame` throws.

#include "core/task.h"
#include "film/film_options.h"
#include "film/growth_film.h"

#include <QString>

#include <functional>

using ProgressFunction = std::function<void(double fraction)>;

namespace movieError {
inline constexpr char unavailable[] = "H.264 encoding unavailable";
inline constexpr char cannotStart[] = "Cannot start encoder";
inline constexpr char cannotAllocate[] = "Cannot allocate video frame";
inline constexpr char cannotDraw[] = "Cannot draw frame";
inline constexpr char rejected[] = "Frame rejected";
inline constexpr char failed[] = "Export failed";
inline constexpr char revisionUnavailable[] = "Revision unavailable";
}  // namespace movieError

void writeMovie(const QString& path, const FilmOptions& options, const QString& title, const FrameFunction& frame,
                const ProgressFunction& progress, const Task& task = {});

// The name of the temporary file beside a destination: its folder, then
// ".vistrel-", a new upper-case UUID without braces, ".mp4".
QString temporaryMoviePath(const QString& path);
