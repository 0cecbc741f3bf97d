#pragma once
// The palette's ranking: pure functions, safe on any thread.
//
// fuzzyScore: how well `text` matches `query`, larger is better; none when
// the query's characters do not appear in the text in order. Both are
// compared lower-cased, character by character (user-perceived characters).
//
// rankChoices: the items to show for a query, best first. An empty (or blank)
// query lists the recent ids first, then the leading candidates, at most 30;
// any other query keeps the matching items, sorted by score with ties in
// input order, at most 80. Stops with an empty list once `task` is
// cancelled, tested every 128 candidates.

#include "core/task.h"
#include "shell/choice.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

std::optional<int> fuzzyScore(QStringView query, QStringView text);

Choices rankChoices(const Choices& candidates, const QString& query, const QStringList& recent,
                    const Task& task = Task());
