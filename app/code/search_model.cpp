/*
 * Decides, for five search modes, what is filtered in memory and what is asked of the engine, and
 * maps the answer back to records. An engine mode goes through searchRequest(), then searchHits(),
 * and then filesHit() or commitsHit(), depending on listsFiles().
 */
#include "code/search_model.h"

const QStringList& searchModeTitles() {
  // The order must follow SearchMode, since the page casts a segment's index straight to the enum.
  static const QStringList titles = {
      QStringLiteral("File names"),    QStringLiteral("Messages / SHA"), QStringLiteral("Current code"),
      QStringLiteral("Deleted paths"), QStringLiteral("Changes (\u2212S)"),
  };
  return titles;
}

bool asksEngine(SearchMode mode) { return mode != SearchMode::FileNames && mode != SearchMode::Messages; }

bool listsFiles(SearchMode mode) { return mode == SearchMode::FileNames || mode == SearchMode::CurrentCode; }

QList<File> matchingFileNames(const QList<File>& files, const QString& query) {
  if (query.isEmpty()) return files;
  QList<File> found;
  for (const File& file : files)
    if (file.Path.contains(query, Qt::CaseInsensitive)) found.append(file);
  return found;
}

QList<Commit> matchingMessages(const QList<Commit>& commits, const QString& query) {
  if (query.isEmpty()) return commits;
  QList<Commit> found;
  for (const Commit& commit : commits)
    if (commit.Hash.startsWith(query) || commit.Message.contains(query, Qt::CaseInsensitive))
      found.append(commit);
  return found;
}

QStringList searchRequest(SearchMode mode, const QString& root, const QString& tip, const QString& text) {
  // Any mode not named here falls to "search", so asksEngine() should be consulted first.
  const QString command = mode == SearchMode::CurrentCode    ? QStringLiteral("grep")
                          : mode == SearchMode::DeletedPaths ? QStringLiteral("deleted")
                                                             : QStringLiteral("search");
  return {command, root, tip, text};
}

QSet<QString> searchHits(SearchMode mode, const QString& answer) {
  // An empty piece, as after a closing separator, stays in the set, where it can match only an
  // empty path or id.
  const QStringList pieces = answer.split(mode == SearchMode::CurrentCode ? QChar(u'\0') : QChar(u'\n'));
  return QSet<QString>(pieces.begin(), pieces.end());
}

QList<File> filesHit(const QList<File>& files, const QSet<QString>& hits) {
  // Walking the files rather than the hits keeps their order and drops hits that the list does not
  // contain.
  QList<File> found;
  if (hits.isEmpty()) return found;
  for (const File& file : files)
    if (hits.contains(file.Path)) found.append(file);
  return found;
}

QList<Commit> commitsHit(const QList<Commit>& commits, const QSet<QString>& hits) {
  QList<Commit> found;
  if (hits.isEmpty()) return found;
  for (const Commit& commit : commits)
    if (hits.contains(commit.Hash)) found.append(commit);
  return found;
}
