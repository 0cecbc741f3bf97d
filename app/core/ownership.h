#pragma once
// Ownership: who made the commits of one file and when it last changed.
// `ranked` orders authors by commit count, ties in text order; the derived
// values are computed on every call, so callers keep what they reuse.

#include "stats.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>

struct Ownership {
  QString id;                     // the file's path
  QHash<QString, qint64> counts;  // commits per author
  std::optional<QDateTime> latest;

  Ownership() = default;
  Ownership(const QString& path, const QList<CommitRef>& commits);
  Ownership(const QString& path, const QList<Commit>& commits);

  QStringList ranked() const;
  // The one author ahead of all others; none on a tie for first or no commits.
  std::optional<QString> lead() const;
  qint64 total() const;
  // The lead count over the total, where a total below 2 counts as 1.
  double share() const;
};
