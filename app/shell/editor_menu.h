#pragma once
// EditorMenu: the "Open working copy" menu of the source sheet. Offered only
// when `path` names a regular working-tree file under `root` (see
// workingFile); otherwise the widget stays hidden. One item per installed
// outside editor, in a fixed order, each opening the file with that program
// started directly, never through a shell. The file is never written.
// A push button, not a tool button: its style leaves room for the menu arrow
// beside the text instead of drawing it over the last letter.

#include <QList>
#include <QString>
#include <QStringList>
#include <QPushButton>

#include "shell/desktop_entry.h"

class EditorMenu : public QPushButton {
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
  QSize sizeHint() const override;

 private:
  bool offered_ = false;
};
