#pragma once
// The desktop's file manager: show a file selected in its folder. Asks the
// file manager over D-Bus and, when none answers, opens the file's folder.

class QUrl;

void reveal(const QUrl& file);
