#pragma once
// The application's own icon, drawn in code at any size: a dark rounded tile
// with rising bars of history and a line of commits across them.

#include <QIcon>
#include <QImage>

QImage appIconImage(int size);
QIcon appIcon();
