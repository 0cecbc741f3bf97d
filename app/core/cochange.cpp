/*
 * Tests paths component by component, and commits by date, parents and size, for the counts of
 * files changed together.
 */
#include "core/cochange.h"

#include "core/period.h"

bool excludedPath(QStringView path) {
  qsizetype start = 0;
  // The last component is tested as well, so a file itself named "vendor" is excluded, while
  // "src/vendor.txt" is not.
  while (start <= path.size()) {
    qsizetype end = path.indexOf(u'/', start);
    if (end < 0) end = path.size();
    const QStringView part = path.mid(start, end - start);
    if (part == u"vendor" || part == u"node_modules") return true;
    start = end + 1;
  }
  return false;
}

CommitFilter::CommitFilter(const QDateTime& from, qint64 most, bool skipRoots)
    : cutoff(cutoffSeconds(from)), maximum(most), skipRoot(skipRoots) {}

bool CommitFilter::operator()(const Commit& commit) const {
  if (commit.Date < cutoff) return false;
  if (commit.Parents.contains(u' ')) return false;
  if (skipRoot && commit.Parents.isEmpty()) return false;
  return commit.Changes.size() <= maximum;
}
