#pragma once
// workingFile: the working-tree file that `path` names under `root`, as an
// absolute path, or none. Only a regular file inside the root, reached
// without passing through a symbolic link, qualifies; the root itself may be
// reached through links. Used before handing a file to an outside editor.

#include <QString>

#include <optional>

std::optional<QString> workingFile(const QString& root, const QString& path);
