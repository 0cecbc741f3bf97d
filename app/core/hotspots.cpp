/*
 * Ranks the paths of an index under a set of filters and one sort column. Statistics are taken
 * whole from the index or, when a period is set, rebuilt from the commits inside it. Each path
 * that passes the filters and has statistics gets a sort value, and the sorted paths are returned
 * with the options, the statistics and the peak.
 */
#include "core/hotspots.h"

#include "core/text_order.h"

#include <algorithm>
#include <vector>

namespace {

bool anyOf(const QString& text, std::initializer_list<const char16_t*> parts) {
  for (const char16_t* part : parts)
    if (text.contains(QStringView(part))) return true;
  return false;
}

qint64 sortValue(qint64 sort, const Stats& stats) {
  switch (sort) {
    case 1:
      return stats.add;
    case 2:
      return stats.del;
    case 3:
      return stats.churn();
    case 4:
      return stats.people.size();
    case 5:
      // Relies on the list running newest first, so that its first entry holds the newest date.
      return stats.commits.isEmpty() ? 0 : stats.commits.first()->Date;
    default:
      return stats.count();
  }
}

}  // namespace

// A new choice has to be compared here too, or two differing sets of options would count as equal.
bool HotspotOptions::operator==(const HotspotOptions& other) const {
  return name == other.name && dir == other.dir && ext == other.ext && tests == other.tests &&
         generated == other.generated && sort == other.sort && reverse == other.reverse &&
         cutoff == other.cutoff;
}

std::optional<HotspotResult> HotspotOptions::evaluate(const Index& index,
                                                      const QList<Commit>& commits,
                                                      const Task& task) const {
  QHash<QString, Stats> stats;
  if (isDistantPast(cutoff)) {
    stats = index.stats;
  } else {
    const qint64 from = cutoffSeconds(cutoff);
    // References share the list's storage; only commits of the period get one.
    const auto shared = std::make_shared<const QList<Commit>>(commits);
    for (const Commit& commit : *shared) {
      if (task.isCancelled()) return std::nullopt;
      // A commit exactly at the cutoff stays in.
      if (commit.Date < from) continue;
      const CommitRef ref(shared, &commit);
      for (const Change& change : commit.Changes) stats[change.Path].record(ref, change);
    }
  }

  struct Ranked {
    qint64 value;
    QString key;  // composed path, for the tie order
    QString path;
  };
  std::vector<Ranked> ranked;
  qint64 peak = 1;
  const QString suffix = "." + ext;
  for (const QString& path : index.rankedPaths) {
    if (task.isCancelled()) return std::nullopt;
    if (!dir.isEmpty() && !path.startsWith(dir)) continue;
    if (!name.isEmpty() && !path.contains(name, Qt::CaseInsensitive)) continue;
    if (!ext.isEmpty() && !path.endsWith(suffix)) continue;
    if (tests || generated) {
      const QString lower = path.toLower();
      if (tests && anyOf(lower, {u"test", u"spec."})) continue;
      if (generated && anyOf(lower, {u"generated", u"vendor/", u"node_modules/", u".min.", u"dist/",
                                     u"lock.json"}))
        continue;
    }
    // A path without a commit in the period has no entry here and drops out of the ranking.
    const auto entry = stats.constFind(path);
    if (entry == stats.constEnd()) continue;
    // Taken from commit counts whatever the sort column, and only over paths that passed the
    // filters.
    peak = std::max<qint64>(peak, entry->count());
    ranked.push_back({sortValue(sort, *entry), composed(path), path});
  }

  const bool ascending = reverse;
  // Reversing flips the values only: a with 5, b with 3 and c with 3 turn from a, b, c into b, c,
  // a, as ties keep their path order.
  std::sort(ranked.begin(), ranked.end(), [ascending](const Ranked& a, const Ranked& b) {
    if (a.value != b.value) return ascending ? a.value < b.value : a.value > b.value;
    return compareCodePoints(a.key, b.key) < 0;
  });
  QStringList paths;
  paths.reserve(qsizetype(ranked.size()));
  for (Ranked& entry : ranked) paths.append(std::move(entry.path));
  return HotspotResult{*this, paths, stats, peak};
}
