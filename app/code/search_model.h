#pragma once
// The search page's data: its five modes, the live filters over the report's
// files and commits, the engine request of the three engine modes and the
// reading of its answer, and what the answer's hits select. Pure: no widgets,
// nothing kept between calls. Orders are kept, nothing is capped.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/records.h"

enum class SearchMode { FileNames, Messages, CurrentCode, DeletedPaths, Changes };

// The segment titles, in mode order.
const QStringList& searchModeTitles();
// Modes 2 to 4 ask the engine.
bool asksEngine(SearchMode mode);
// Modes 0 and 2 list files, the others commits.
bool listsFiles(SearchMode mode);

// Files whose path contains `query`, ignoring case; all for "".
QList<File> matchingFileNames(const QList<File>& files, const QString& query);
// Commits whose message contains `query` ignoring case, or whose id starts
// with it exactly; all for "".
QList<Commit> matchingMessages(const QList<Commit>& commits, const QString& query);

// The engine request of an engine mode: command, root, tip, text.
QStringList searchRequest(SearchMode mode, const QString& root, const QString& tip, const QString& text);
// The hits of an answer: the pieces between NULs ("grep") or line feeds.
QSet<QString> searchHits(SearchMode mode, const QString& answer);

QList<File> filesHit(const QList<File>& files, const QSet<QString>& hits);
QList<Commit> commitsHit(const QList<Commit>& commits, const QSet<QString>& hits);
