#pragma once
// The folder named on the command line, read the way a dropped item is: a
// file URL or a local path (relative paths against the working folder)
// becomes a clean absolute path; anything else (a web link, nothing) is none.

#include <QString>
#include <optional>

std::optional<QString> launchPath(const QString& argument, const QString& workingFolder);
