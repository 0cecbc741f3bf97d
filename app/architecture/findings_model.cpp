#include "architecture/findings_model.h"

#include <QSet>

#include <algorithm>

#include "core/period.h"
#include "core/text_order.h"

namespace {

// The change's directory: the path without its last component ("" at the root).
QString directoryOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash);
}

void sortRow(QList<Finding>& row) {
  std::stable_sort(row.begin(), row.end(), [](const Finding& x, const Finding& y) {
    if (x.score != y.score) return x.score > y.score;
    return textBefore(x.title, y.title);
  });
}

}  // namespace

size_t qHash(const Findings::Pair& pair, size_t seed) {
  return qHashMulti(seed, pair.a, pair.b);
}

Findings::Findings(const Report& report, const ModuleGraph& graph, const QDateTime& cutoff,
                   qint64 budget) {
  const QHash<QString, QString> moduleOf = graph.byPath();
  QHash<QString, QSet<QString>> imports;
  imports.reserve(graph.Nodes.size());
  for (auto it = graph.Nodes.constBegin(); it != graph.Nodes.constEnd(); ++it)
    imports.insert(it.key(), QSet<QString>(it->Imports.cbegin(), it->Imports.cend()));

  QHash<QString, qint64> churn;
  QHash<QString, qint64> growth;
  QHash<QString, QHash<QString, qint64>> authors;
  QHash<QString, qint64> touches;
  QHash<Pair, qint64> pairs;
  qint64 remaining = budget;
  const qint64 from = cutoffSeconds(cutoff);

  QStringList files;
  for (const Commit& commit : report.Commits) {
    if (commit.Date < from) continue;
    if (commit.Parents.contains(QLatin1Char(' '))) continue;
    for (const Change& change : commit.Changes) {
      churn[change.Path] += change.Add + change.Del;
      growth[directoryOf(change.Path)] += change.Add - change.Del;
      authors[change.Path][commit.Author] += 1;
    }
    if (clipped || commit.Changes.size() > 50) continue;

    files.clear();
    for (const Change& change : commit.Changes)
      if (moduleOf.contains(change.Path)) files.append(change.Path);
    std::sort(files.begin(), files.end(), textBefore);
    files.erase(std::unique(files.begin(), files.end()), files.end());
    const qint64 n = files.size();
    const qint64 p = n * (n - 1) / 2;
    if (p > remaining) {
      clipped = true;
      continue;
    }
    remaining -= p;
    if (n >= 2) sample.append(commit);
    for (qsizetype i = 0; i < n; ++i) {
      touches[files[i]] += 1;
      for (qsizetype j = i + 1; j < n; ++j) pairs[Pair{files[i], files[j]}] += 1;
    }
  }

  QList<Finding>& coupling = rows[HiddenCoupling];
  for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
    const qint64 shared = it.value();
    if (shared < 3) continue;
    const Pair& pair = it.key();
    const QString& left = moduleOf[pair.a];
    const QString& right = moduleOf[pair.b];
    if (left == right || imports[left].contains(right) || imports[right].contains(left)) continue;
    const bool swap = touches[pair.b] < touches[pair.a];
    const QString& first = swap ? pair.b : pair.a;
    const QString& second = swap ? pair.a : pair.b;
    const qint64 m = touches[first];
    if (shared * 10 < m * 7) continue;
    coupling.append({first + QStringLiteral(" → ") + second,
                     QStringLiteral("%1 of %2 changes to the first file also touched the second · %3%")
                         .arg(shared)
                         .arg(m)
                         .arg(shared * 100 / m),
                     shared,
                     {first, second}});
  }

  for (const File& file : report.Files) {
    const QString& path = file.Path;
    if (file.Lines >= 3000)
      rows[LargeFiles].append({path, QStringLiteral("%1 lines").arg(file.Lines), file.Lines, {path}});
    const qint64 lines = churn.value(path);
    if (lines >= 1)
      rows[Churn].append({path, QStringLiteral("%1 lines added or deleted").arg(lines), lines, {path}});
    const auto counted = authors.constFind(path);
    if (counted == authors.constEnd()) continue;
    qint64 total = 0;
    qint64 top = 0;
    QString author;
    for (auto count = counted->constBegin(); count != counted->constEnd(); ++count) {
      total += count.value();
      // Of tied authors the one first in text order, whatever the hash's order.
      if (count.value() > top || (count.value() == top && textBefore(count.key(), author))) {
        top = count.value();
        author = count.key();
      }
    }
    if (total >= 5 && top * 5 >= total * 4)
      rows[Ownership].append({path,
                              QStringLiteral("%1 · %2 of %3 changes")
                                  .arg(author, QString::number(top), QString::number(total)),
                              top,
                              {path}});
  }

  for (auto it = growth.constBegin(); it != growth.constEnd(); ++it) {
    if (it.value() <= 0) continue;
    rows[Growth].append({it.key().isEmpty() ? QStringLiteral("./") : it.key() + QLatin1Char('/'),
                         QStringLiteral("+%1 net lines").arg(it.value()), it.value(), {}});
  }

  QMap<qint64, QStringList> groups;  // Nodes is a QMap: ids arrive ascending
  for (auto it = graph.Nodes.constBegin(); it != graph.Nodes.constEnd(); ++it)
    if (it->Cycle > 0) groups[it->Cycle].append(it.key());
  for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
    QStringList ids = it.value();
    std::sort(ids.begin(), ids.end(), textBefore);
    QStringList paths;
    for (const QString& id : ids) {
      const QStringList& own = graph.Nodes[id].Files;
      if (!own.isEmpty()) paths.append(own.first());
    }
    rows[Cycles].append({QStringLiteral("Cycle %1 · %2 nodes").arg(it.key()).arg(ids.size()),
                         ids.join(QStringLiteral(" · ")), ids.size(), paths});
  }

  for (QList<Finding>& row : rows) sortRow(row);
}

QList<Commit> touchingAll(const QList<Commit>& sample, const QStringList& paths) {
  QList<Commit> found;
  for (const Commit& commit : sample) {
    const bool all = std::all_of(paths.cbegin(), paths.cend(), [&](const QString& path) {
      return std::any_of(commit.Changes.cbegin(), commit.Changes.cend(),
                         [&](const Change& change) { return change.Path == path; });
    });
    if (all) found.append(commit);
  }
  return found;
}
