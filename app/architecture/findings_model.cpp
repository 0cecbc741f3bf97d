/*
 * Computes all six finding lists in one constructor. A single pass over the commits fills running
 * totals: churn, change counts per author, net growth per directory and co-change counts per pair
 * of files. Later passes over the pairs, the report's files, the directories and the graph's nodes
 * turn those totals into rows, and a final step sorts each row. Paths, directories and authors are
 * held as small integer ids that double as indexes into the vectors and lists beside them, so an
 * id and its entry have to be added together. touchingAll then finds the commits behind a finding
 * in the stored sample.
 */
#include "architecture/findings_model.h"

#include <algorithm>
#include <vector>

#include "core/period.h"
#include "core/text_order.h"

namespace {

// The change's directory: the path without its last component ("" at the root).
QString directoryOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash);
}

// The id of `text`, the next free one when it is new (`added`).
int intern(QHash<QString, int>& ids, const QString& text, bool& added) {
  // Ids are handed out densely from 0: the size before the insertion is the new id, so the third
  // distinct text gets 2. Callers rely on this when they use an id as an index.
  auto found = ids.constFind(text);
  added = found == ids.constEnd();
  if (added) found = ids.insert(text, int(ids.size()));
  return *found;
}

void sortRow(QList<Finding>& row) {
  std::stable_sort(row.begin(), row.end(), [](const Finding& x, const Finding& y) {
    // Titles are compared only when the scores are equal.
    if (x.score != y.score) return x.score > y.score;
    return textBefore(x.title, y.title);
  });
}

}  // namespace

Findings::Findings(const Report& report, const ModuleGraph& graph, const QDateTime& cutoff,
                   qint64 budget) {
  const QHash<QString, QString> moduleOf = graph.byPath();
  // Whether module `from` imports `to`. Asked only for pairs that changed
  // together often, so the import lists are searched where they lie.
  const auto imports = [&graph](const QString& from, const QString& to) {
    const auto node = graph.Nodes.constFind(from);
    return node != graph.Nodes.constEnd() && node->Imports.contains(to);
  };

  // Paths, directories and authors are counted by small ids, each text hashed
  // once per change (paths) or per commit (authors).
  struct Path {
    QString text;
    QString order;  // the composed text, for sorting a commit's files
    int directory = 0;
    bool analysed = false;
    qint64 churn = 0;
    qint64 touches = 0;
    QList<std::pair<int, qint64>> authors;  // author id, changes
  };
  std::vector<Path> paths;
  QHash<QString, int> pathIds;
  QStringList directories;
  QHash<QString, int> directoryIds;
  std::vector<qint64> growth;
  QStringList authors;
  QHash<QString, int> authorIds;
  // One entry per unordered pair. Ids 3 and 7, with 3 first in text order, give the key (3 << 32)
  // | 7, which is split again with >> 32 and the low 32-bit mask.
  QHash<quint64, qint64> pairs;  // (first id << 32) | second id, in text order
  const auto pathId = [&](const QString& text) {
    bool added = false;
    const int id = intern(pathIds, text, added);
    if (added) {
      const QString directory = directoryOf(text);
      // This overwrites `added`, which from here on tells whether the directory is new. A new
      // directory extends `directories` and `growth` together, so one id indexes both.
      const int dir = intern(directoryIds, directory, added);
      if (added) {
        directories.append(directory);
        growth.push_back(0);
      }
      paths.push_back(Path{text, composed(text), dir, moduleOf.contains(text), 0, 0, {}});
    }
    return id;
  };

  qint64 remaining = budget;
  const qint64 from = cutoffSeconds(cutoff);
  std::vector<int> files;
  for (const Commit& commit : report.Commits) {
    // Skips rather than stops, so an old commit in the middle of the list does not hide later ones
    // that fall in the period.
    if (commit.Date < from) continue;
    // Parents are separated by spaces, so a space means at least two of them, a merge.
    if (commit.Parents.contains(QLatin1Char(' '))) continue;
    bool newAuthor = false;
    const int author = intern(authorIds, commit.Author, newAuthor);
    if (newAuthor) authors.append(commit.Author);
    files.clear();
    for (const Change& change : commit.Changes) {
      const int id = pathId(change.Path);
      // Taken only after pathId has returned, because a new path can make the vector reallocate
      // and would leave an earlier reference dangling.
      Path& path = paths[id];
      path.churn += change.Add + change.Del;
      growth[path.directory] += change.Add - change.Del;
      const auto counted = std::find_if(path.authors.begin(), path.authors.end(),
                                        [&](const auto& entry) { return entry.first == author; });
      if (counted == path.authors.end()) path.authors.append(std::pair<int, qint64>(author, 1));
      else counted->second += 1;
      if (path.analysed) files.push_back(id);
    }
    // The limit looks at all changes of the commit, including files that are not analysed. The
    // totals above are already updated, so only the pair counting is skipped.
    if (clipped || commit.Changes.size() > 50) continue;

    // Text order gives two files with different composed texts the same key, in whichever order a
    // commit lists them. Dropping repeats afterwards keeps a file listed twice from pairing with
    // itself.
    std::sort(files.begin(), files.end(),
              [&](int x, int y) { return compareCodePoints(paths[x].order, paths[y].order) < 0; });
    files.erase(std::unique(files.begin(), files.end()), files.end());
    const qint64 n = qint64(files.size());
    // Four files make 4 * 3 / 2 = 6 pairs. The largest commit let through, with 50 files, makes
    // 1225, so the default budget of 200000 covers at least 163 commits.
    const qint64 p = n * (n - 1) / 2;
    if (p > remaining) {
      clipped = true;
      continue;
    }
    remaining -= p;
    if (n >= 2) sample.append(commit);
    for (size_t i = 0; i < files.size(); ++i) {
      // Counted in the same commits as the pairs, so a pair's shared count cannot exceed the
      // touches of either file.
      paths[files[i]].touches += 1;
      for (size_t j = i + 1; j < files.size(); ++j) pairs[(quint64(files[i]) << 32) | quint64(files[j])] += 1;
    }
  }

  QList<Finding>& coupling = rows[HiddenCoupling];
  for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
    const qint64 shared = it.value();
    if (shared < 3) continue;
    const Path& a = paths[it.key() >> 32];
    const Path& b = paths[it.key() & 0xffffffffu];
    const QString& left = moduleOf[a.text];
    const QString& right = moduleOf[b.text];
    // A shared module or an import in either direction already explains why the files change
    // together, so such a pair is not hidden.
    if (left == right || imports(left, right) || imports(right, left)) continue;
    const bool swap = b.touches < a.touches;  // equal counts keep the path first in text order
    const Path& first = swap ? b : a;
    const Path& second = swap ? a : b;
    const qint64 m = first.touches;
    // At least 70 percent, in whole numbers: 5 of 7 passes (50 against 49) and is shown as 71%,
    // while 6 of 9 fails (60 against 63). Here m is at least `shared`, hence at least 3, and the
    // division below cannot hit zero.
    if (shared * 10 < m * 7) continue;
    coupling.append({first.text + QStringLiteral(" → ") + second.text,
                     QStringLiteral("%1 of %2 changes to the first file also touched the second · %3%")
                         .arg(shared)
                         .arg(m)
                         .arg(shared * 100 / m),
                     shared,
                     {first.text, second.text}});
  }

  for (const File& file : report.Files) {
    const QString& text = file.Path;
    if (file.Lines >= 3000)
      rows[LargeFiles].append({text, QStringLiteral("%1 lines").arg(file.Lines), file.Lines, {text}});
    // A file without a change in the period has no id and can only appear under large files.
    const auto id = pathIds.constFind(text);
    if (id == pathIds.constEnd()) continue;
    const Path& path = paths[*id];
    if (path.churn >= 1)
      rows[Churn].append({text, QStringLiteral("%1 lines added or deleted").arg(path.churn), path.churn, {text}});
    qint64 total = 0;
    qint64 top = 0;
    QString author;
    for (const auto& [who, count] : path.authors) {
      total += count;
      // Of tied authors the one first in text order.
      if (count > top || (count == top && textBefore(authors[who], author))) {
        top = count;
        author = authors[who];
      }
    }
    // One author needs at least 80 percent of five or more changes: 4 of 5 passes (20 against 20),
    // 7 of 9 does not (35 against 36). The score is the author's count, not the percentage.
    if (total >= 5 && top * 5 >= total * 4)
      rows[Ownership].append({text,
                              QStringLiteral("%1 · %2 of %3 changes")
                                  .arg(author, QString::number(top), QString::number(total)),
                              top,
                              {text}});
  }

  for (qsizetype i = 0; i < directories.size(); ++i) {
    // Growth counts a directory's direct files, not its subdirectories, and includes changed paths
    // that the report's file list lacks.
    if (growth[i] <= 0) continue;
    rows[Growth].append({directories[i].isEmpty() ? QStringLiteral("./") : directories[i] + QLatin1Char('/'),
                         QStringLiteral("+%1 net lines").arg(growth[i]), growth[i], {}});
  }

  QMap<qint64, QStringList> groups;  // Nodes is a QMap: ids arrive ascending
  for (auto it = graph.Nodes.constBegin(); it != graph.Nodes.constEnd(); ++it)
    if (it->Cycle > 0) groups[it->Cycle].append(it.key());
  for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
    QStringList ids = it.value();
    std::sort(ids.begin(), ids.end(), textBefore);
    QStringList paths;
    for (const QString& id : ids) {
      // Each node contributes its first file as a path. A node without files still counts in the
      // title and is named in the detail.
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
    // With no paths given the condition holds trivially, and the whole sample is returned.
    const bool all = std::all_of(paths.cbegin(), paths.cend(), [&](const QString& path) {
      return std::any_of(commit.Changes.cbegin(), commit.Changes.cend(),
                         [&](const Change& change) { return change.Path == path; });
    });
    if (all) found.append(commit);
  }
  return found;
}
