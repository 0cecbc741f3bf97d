#include "matching.h"

#include <algorithm>

QStringList matchingFiles(const QList<File>& files, const QString& query, std::stop_token stop) {
  constexpr qsizetype limit = 80;
  const QStringList terms = query.toLower().split(u' ', Qt::SkipEmptyParts);
  QStringList found;
  for (const File& file : files) {
    if (stop.stop_requested()) return {};
    const QString path = file.Path.toLower();
    const bool all = std::all_of(terms.begin(), terms.end(),
                                 [&](const QString& term) { return path.contains(term); });
    if (!all) continue;
    found.append(file.Path);
    if (found.size() == limit) break;
  }
  return found;
}

QList<Commit> matchingRevisions(const QList<Commit>& commits, const QString& query,
                                std::stop_token stop) {
  const QString lower = query.toLower();
  QList<Commit> found;
  for (const Commit& commit : commits) {
    if (stop.stop_requested()) return {};
    if (commit.Hash.startsWith(lower) || commit.Message.contains(query, Qt::CaseInsensitive))
      found.append(commit);
  }
  return found;
}
