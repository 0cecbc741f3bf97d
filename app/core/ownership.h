#pragma once
// Ownership: who made the commits of one file and when it last changed.
// `counts` holds one entry per author (a flat map: the index keeps one
// Ownership per file of the tip). `ranked` orders authors by commit count,
// ties in text order; the derived values are computed on every call, so
// callers keep what they reuse.

#include "core/stats.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

struct AuthorCount {
  QString author;
  qint64 count = 0;
};

struct Ownership {
  QString id;                 // the file's path
  QList<AuthorCount> counts;  // commits per author, in the order first seen
  std::optional<QDateTime> latest;

  Ownership() = default;
  Ownership(const QString& path, const QList<CommitRef>& commits);
  Ownership(const QString& path, const QList<Commit>& commits);

  // The commits of one author; 0 for anyone else.
  qint64 count(const QString& author) const;
  QStringList ranked() const;
  // The one author ahead of all others; none on a tie for first or no commits.
  std::optional<QString> lead() const;
  qint64 total() const;
  // The lead count over the total, where a total below 2 counts as 1.
  double share() const;
};
