#pragma once
// The palette's fixed items, in their order: "Open Repository…", the demo,
// the recent repositories, and, while a report is loaded, the fifteen pages,
// "Refresh Index", "Toggle Inspector", "View Source" (only while the selected
// path is one of the report's files) and the five periods. Reads only what
// it is given.

#include <QStringList>

#include "choice.h"

Choices fixedChoices(const QStringList& recent, const Report* report, const QString& path);
