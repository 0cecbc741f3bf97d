/*
 * Linear scans that copy matching entries into a new list, so a cancelled search looks the same to
 * the caller as one without matches.
 */
#include "core/matching.h"

#include <algorithm>

QStringList matchingFiles(const QList<File>& files, const QString& query, const Task& task) {
  constexpr qsizetype limit = 80;
  const QStringList terms = query.toLower().split(u' ', Qt::SkipEmptyParts);
  QStringList found;
  for (const File& file : files) {
    if (task.isCancelled()) return {};
    const QString path = file.Path.toLower();
    // With no terms all_of is true, so a blank query lists the first 80 files.
    const bool all = std::all_of(terms.begin(), terms.end(),
                                 [&](const QString& term) { return path.contains(term); });
    if (!all) continue;
    found.append(file.Path);
    if (found.size() == limit) break;
  }
  return found;
}

QList<Commit> matchingRevisions(const QList<Commit>& commits, const QString& query,
                                const Task& task) {
  const QString lower = query.toLower();
  QList<Commit> found;
  for (const Commit& commit : commits) {
    if (task.isCancelled()) return {};
    // The id test is case-sensitive, so a query typed in capitals finds lower-case ids only
    // through its lowered form.
    if (commit.Hash.startsWith(lower) || commit.Message.contains(query, Qt::CaseInsensitive))
      found.append(commit);
  }
  return found;
}
