/*
 * Picks the page's starting file in one pass over the list, counting a file without an entry in
 * the index's stats as zero commits.
 */
#include "analysis/coupling_model.h"

QString startingPath(const QString& path, const QList<File>& files, const Index& index) {
  if (!path.isEmpty() && !path.endsWith(u'/')) return path;
  QString best;
  // Starting below zero lets the first file win even when its count is 0.
  qsizetype most = -1;
  for (const File& file : files) {
    const auto entry = index.stats.constFind(file.Path);
    const qsizetype count = entry == index.stats.constEnd() ? 0 : entry->count();
    if (count > most) {
      most = count;
      best = file.Path;
    }
  }
  return best;
}
