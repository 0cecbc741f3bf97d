/*
 * Adds commits to running totals and copies referenced commits back into a plain list.
 */
#include "core/stats.h"

void Stats::record(const CommitRef& commit, const Change& change) {
  record(commit, change.Add, change.Del);
}

void Stats::record(const CommitRef& commit, qint64 added, qint64 deleted) {
  commits.append(commit);
  // A linear search keeps the first-seen order; only the author is deduplicated, not the commit.
  if (!people.contains(commit->Author)) people.append(commit->Author);
  add += added;
  del += deleted;
}

QList<Commit> commitsOf(const QList<CommitRef>& refs) {
  QList<Commit> list;
  list.reserve(refs.size());
  for (const CommitRef& ref : refs) list.append(*ref);
  return list;
}
