/*
 * Scans the history once for paths that changed together with the changed ones, then reduces the
 * pair counts to one suggestion per path. The scan fills two maps, commits per changed path and
 * shared commits per pair, which together give the confidence. `better` then both picks the
 * winning source for each path and sorts the result, while CommitFilter and excludedPath decide
 * which commits and paths take part.
 */
#include "core/advisor.h"

#include "core/cochange.h"
#include "core/text_order.h"

#include <QHash>

#include <algorithm>
#include <vector>

bool better(const Suggestion& a, const Suggestion& b) {
  const double ca = a.confidence();
  const double cb = b.confidence();
  // Confidence outranks volume: 3 shared of 4 (0.75) goes before 5 shared of 10 (0.5).
  if (ca != cb) return ca > cb;
  if (a.shared != b.shared) return a.shared > b.shared;
  if (a.source != b.source) return textBefore(a.source, b.source);
  return textBefore(a.id, b.id);
}

QList<Suggestion> suggestions(const Report& report, const QSet<QString>& changed,
                              const QString& source, qint64 minimum, qint64 maximum,
                              const QDateTime& cutoff) {
  if (changed.isEmpty() || (!source.isEmpty() && !changed.contains(source))) return {};
  QSet<QString> candidates;
  candidates.reserve(report.Files.size());
  for (const File& file : report.Files)
    if (!changed.contains(file.Path)) candidates.insert(file.Path);

  const CommitFilter qualifies(cutoff, maximum);
  QHash<QString, qint64> totals;
  QHash<QString, QHash<QString, qint64>> pairs;
  std::vector<const QString*> heads;   // changed paths of one commit
  std::vector<const QString*> others;  // candidate paths of one commit
  // The lists hold pointers to the paths inside the report, which must stay unchanged during the
  // scan. Dropping repeats makes a path count once per commit, however many of its changes name
  // it.
  const auto addOnce = [](std::vector<const QString*>& list, const QString& path) {
    for (const QString* seen : list)
      if (*seen == path) return;
    list.push_back(&path);
  };
  for (const Commit& commit : report.Commits) {
    if (!qualifies(commit)) continue;
    heads.clear();
    others.clear();
    for (const Change& change : commit.Changes) {
      const QString& path = change.Path;
      if ((source.isEmpty() || path == source) && changed.contains(path)) addOnce(heads, path);
    }
    if (heads.empty()) continue;
    // Most commits touch no changed path; only the others are looked at twice.
    for (const Change& change : commit.Changes)
      if (candidates.contains(change.Path)) addOnce(others, change.Path);
    // Excluded paths neither count as a source nor get suggested.
    for (const QString* head : heads) {
      if (excludedPath(*head)) continue;
      // Counted even when the commit holds no candidate, so the total covers the source's solo
      // commits too. A source enters `pairs` only together with a total of at least 1, so
      // confidence() never divides by zero here.
      totals[*head] += 1;
      QHash<QString, qint64>& counts = pairs[*head];
      for (const QString* other : others)
        if (!excludedPath(*other)) counts[*other] += 1;
    }
  }

  QHash<QString, Suggestion> best;
  for (auto head = pairs.constBegin(); head != pairs.constEnd(); ++head) {
    for (auto pair = head->constBegin(); pair != head->constEnd(); ++pair) {
      if (pair.value() < minimum) continue;
      const Suggestion next{pair.key(), head.key(), pair.value(), totals.value(head.key())};
      const auto stored = best.find(pair.key());
      if (stored == best.end())
        best.insert(pair.key(), next);
      else if (better(next, *stored))
        *stored = next;
    }
  }
  std::vector<Suggestion> list(best.cbegin(), best.cend());
  std::sort(list.begin(), list.end(), better);
  return QList<Suggestion>(list.begin(), list.end());
}
