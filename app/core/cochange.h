#pragma once
// The rules shared by every count of files changed together: which commits
// count and which paths never take part.

#include "core/records.h"

#include <QDateTime>
#include <QStringView>

// True for a path inside a "vendor" or "node_modules" folder: a component,
// split at "/" with empty ones ignored, is exactly one of those names.
bool excludedPath(QStringView path);

// Which commits count: dated at or after the cutoff, not a merge (no blank in
// Parents), not a root when skipRoot is on, at most `maximum` changes.
struct CommitFilter {
  CommitFilter(const QDateTime& cutoff, qint64 maximum, bool skipRoot = false);
  bool operator()(const Commit& commit) const;

  qint64 cutoff;  // seconds since 1970
  qint64 maximum;
  bool skipRoot;
};
