/*
 * Gets the file tree of a timeline commit from the engine and lays it out as a frame dated by the
 * lookup. Both frame functions share snapshot() and differ in how they treat a commit the lookup
 * does not hold.
 */
#include "film/film_sources.h"

#include "core/error.h"
#include "core/presentation.h"
#include "core/runner.h"
#include "film/movie_writer.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

QList<File> snapshot(const Report& r, int position, const Task& task) {
  // A position outside the timeline gives an empty id, not an access out of range.
  return fetch({QStringLiteral("tree"), r.Root, r.Timeline.value(position)}, task).Files;
}

}  // namespace

FilmFrame exportFrame(const Report& r, const Lookup& lookup, int position, const FilmOptions& options,
                      const Task& task) {
  const QList<File> files = snapshot(r, position, task);
  // The tree is fetched first, so an error from fetch() takes precedence over an unknown commit.
  const CommitRef commit = lookup.value(r.Timeline.value(position));
  if (!commit) throw Error::movie(QString::fromLatin1(movieError::revisionUnavailable));
  return FilmFrame(files, commit->day(), position, options);
}

FilmFrame previewFrame(const Report& r, const Lookup* lookup, int position, const FilmOptions& options,
                       const Task& task) {
  const QList<File> files = snapshot(r, position, task);
  // A null lookup is treated like one that lacks the commit.
  const CommitRef commit = lookup ? lookup->value(r.Timeline.value(position)) : CommitRef();
  return FilmFrame(files, commit ? commit->day() : QDateTime::currentDateTime(), position, options);
}

QString positionLabel(const Report& r, const Lookup* lookup, int position) {
  const QString id = r.Timeline.value(position);
  const CommitRef commit = lookup ? lookup->value(id) : CommitRef();
  return QStringLiteral("#%1   %2   %3").arg(position + 1).arg(id.left(7), date(commit.get()));
}

QString filmTitle(const Report& r) { return QFileInfo(r.Root).fileName(); }
