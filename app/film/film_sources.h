#pragma once
// Where a film's frames come from: the engine's `tree` of a timeline commit,
// laid out as a FilmFrame on the calling thread. The export insists on the
// commit's date and fails with "Revision unavailable" for a commit the index
// does not know; the preview dates such a commit today instead. Both block:
// call them off the main thread. They throw what fetch() throws.

#include "core/records.h"
#include "core/stats.h"
#include "core/task.h"
#include "film/film_frame.h"
#include "film/film_options.h"

#include <QHash>
#include <QString>

using Lookup = QHash<QString, CommitRef>;

FilmFrame exportFrame(const Report& r, const Lookup& lookup, int position, const FilmOptions& options,
                      const Task& task);
FilmFrame previewFrame(const Report& r, const Lookup* lookup, int position, const FilmOptions& options,
                       const Task& task);

// "#12   1a2b3c4   Jun 21, 2026": the position from 1, the id's first seven
// characters and the commit's date ("—" when the lookup does not hold it).
QString positionLabel(const Report& r, const Lookup* lookup, int position);

// The repository's folder name: the title of the movie.
QString filmTitle(const Report& r);
