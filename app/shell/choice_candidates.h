#pragma once
// The palette's candidate list for one query, built off the main thread from
// copies: the fixed items, then (with a report; null for none) its files, the
// authors and its commits. With an empty query only the files and commits
// whose ids are in `recent` are included; spaces count as text here. Returns
// an empty list as soon as `task` is cancelled, tested before each included
// file and commit.

#include "core/task.h"
#include "choice.h"

#include <QStringList>


Choices candidateChoices(const Choices& fixed, const Report* report,
                         const QStringList& authors, const QStringList& recent,
                         const QString& query, const Task& task = Task());

// The items of one file, author and commit.
Choice fileChoice(const File& file);
Choice authorChoice(const QString& name);
Choice commitChoice(const Commit& commit);
