#pragma once
// The file the change coupling page shows when it comes into view.

#include <QList>
#include <QString>

#include "core/index.h"
#include "core/records.h"

// A selected file stays; for no selection or a folder, the file of `files`
// with the most commits (the first of equals), "" without files.
QString startingPath(const QString& path, const QList<File>& files, const Index& index);
