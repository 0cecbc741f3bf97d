/*
 * Counts, over one path's commits, how often each other path changes with it, then scans the
 * histories of only those reaching the minimum and sorts the scored rows. One commit filter serves
 * both sides, so the ratios compare like with like.
 */
#include "core/coupling.h"

#include "core/cochange.h"
#include "core/text_order.h"

#include <QHash>

#include <algorithm>
#include <vector>

QList<Coupled> related(const QString& path, const Index& index, qint64 minimum, qint64 maximum,
                       bool skipRoot, const QDateTime& cutoff, const Task& task) {
  if (excludedPath(path)) return {};
  const auto entry = index.stats.constFind(path);
  if (entry == index.stats.constEnd()) return {};
  const CommitFilter qualifies(cutoff, maximum, skipRoot);

  qint64 own = 0;
  QHash<QString, qint64> counts;
  for (const CommitRef& commit : entry->commits) {
    if (!qualifies(*commit)) continue;
    if (task.isCancelled()) return {};
    ++own;
    for (const Change& change : commit->Changes)
      if (change.Path != path) counts[change.Path] += 1;
  }

  std::vector<Coupled> rows;
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    const qint64 shared = it.value();
    if (shared < minimum) continue;
    if (excludedPath(it.key())) continue;
    if (task.isCancelled()) return {};
    const auto other = index.stats.constFind(it.key());
    if (other == index.stats.constEnd()) continue;
    const qint64 others = std::count_if(other->commits.begin(), other->commits.end(),
                                        [&](const CommitRef& c) { return qualifies(*c); });
    // With own 16, others 24 and shared 12, confidence is 12/16 = 0.75 and Jaccard 12/28 = 0.43. A
    // counted path implies a qualifying commit, so own is at least 1 here.
    rows.push_back({it.key(), shared, double(shared) / double(own),
                    double(shared) / double(own + others - shared)});
  }
  // QHash iterates in no fixed order; the path tie-break keeps equal counts in a repeatable order.
  std::sort(rows.begin(), rows.end(), [](const Coupled& a, const Coupled& b) {
    if (a.shared != b.shared) return a.shared > b.shared;
    return textBefore(a.path, b.path);
  });
  return QList<Coupled>(rows.begin(), rows.end());
}

QString figures(const Coupled& row) {
  // Each arg() fills the lowest-numbered marker left, so the calls must keep this order.
  return QStringLiteral("%1 shared  \u00b7  %2% confidence  \u00b7  J %3")
      .arg(row.shared)
      .arg(row.confidence * 100, 0, 'f', 1)
      .arg(row.jaccard, 0, 'f', 2);
}
