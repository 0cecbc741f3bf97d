#pragma once
// Small path texts for display: the last component and "~" for the home folder.

#include <QString>

// The last component of a folder path, trailing "/" ignored; "/" for the root.
QString lastComponent(const QString& path);

// The path with a leading home folder written as "~"; other paths unchanged.
QString abbreviatedPath(const QString& path, const QString& home);
QString abbreviatedPath(const QString& path);
