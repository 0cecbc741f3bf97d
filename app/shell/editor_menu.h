#pragma once
// EditorMenu: the "Open working copy" menu of the source sheet. Offered only
// when `path` names a regular working-tree file under `root` (see
// workingFile); otherwise the widget stays hidden. One item per installed
// outside editor, in a fixed order, each opening the file with that program
// started directly, never through a shell. The file is never written.

#include <QList>
#include <QString>
#include <QStringList>

#include "kit/menu_button.h"
#include "shell/desktop_entry.h"

class EditorMenu : public MenuButton {
  Q_OBJECT

 public:
  EditorMenu(const QString& root, const QString& path, QWidget* parent = nullptr);

  // The desktop entry ids of the outside editors, in menu order.
  static const QStringList& editors();
  // The editors whose entries are found and installed, in menu order.
  static QList<DesktopEntry> installed();
  // Starts `entry`'s program detached with `file`; false when it could not start.
  static bool open(const DesktopEntry& entry, const QString& file);

  bool offered() const { return offered_; }

 private:
  bool offered_ = false;
};
