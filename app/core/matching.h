#pragma once
// The searches of the file finder and the revision picker. Both test for
// cancellation before each element and give an empty list once it is seen.

#include "core/records.h"
#include "core/task.h"

#include <QList>
#include <QStringList>

// Paths containing every space-separated term of `query`, ignoring case, in
// list order; at most 80. A query without terms matches every file.
QStringList matchingFiles(const QList<File>& files, const QString& query, const Task& task = {});

// Commits whose id starts with the lower-cased query or whose message
// contains it, ignoring case; in list order, without a limit.
QList<Commit> matchingRevisions(const QList<Commit>& commits, const QString& query,
                                const Task& task = {});
