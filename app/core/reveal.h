#pragma once
// Shows a file in the desktop's file manager, selected: the FileManager1
// service's ShowItems over D-Bus, else the folder that holds it.

#include <QString>

void revealInFileManager(const QString& path);
