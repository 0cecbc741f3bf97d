#pragma once
// The palette's candidate list for one query, built off the main thread from
// copies: the fixed items, then (with a report; null for none) its files, the
// authors and its commits. With an empty query only the files and commits
// whose ids are in `recent` are included; spaces count as text here. Returns
// an empty list as soon as `task` is cancelled, tested before each included
// file and commit.

#include "core/task.h"
#include "shell/choice.h"

#include <QStringList>

#include <optional>


// What a ranking reads from the application when it starts: the fixed items,
// a copy of the report (none while nothing is loaded) and the author names.
struct PaletteInputs {
  Choices fixed;
  std::optional<Report> report;
  QStringList authors;
};

// Whether both give the same candidates for any typed text: equal fixed items
// and authors, and the very same report data (a copy of one answer).
bool sameCandidates(const PaletteInputs& a, const PaletteInputs& b);

Choices candidateChoices(const Choices& fixed, const Report* report,
                         const QStringList& authors, const QStringList& recent,
                         const QString& query, const Task& task = Task());

// The items of one file, author and commit.
Choice fileChoice(const File& file);
Choice authorChoice(const QString& name);
Choice commitChoice(const Commit& commit);
