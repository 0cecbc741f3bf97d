#pragma once
// Stats: what one path or one author gathered over the history: the commits
// in the order recorded, the distinct authors, lines added and deleted.
// Commits are held by shared reference, so many tables can list one commit
// without copying it.

#include "records.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

using CommitRef = std::shared_ptr<const Commit>;

struct Stats {
  QList<CommitRef> commits;
  QSet<QString> people;
  qint64 add = 0;
  qint64 del = 0;

  qsizetype count() const { return commits.size(); }
  qint64 churn() const { return add + del; }

  // Appends the commit, notes its author, adds the change's lines.
  void record(const CommitRef& commit, const Change& change);
  // The same with line sums of a whole commit.
  void record(const CommitRef& commit, qint64 added, qint64 deleted);
};

// The commits behind the references, in order.
QList<Commit> commitsOf(const QList<CommitRef>& refs);
