/*
 * Fills a menu button with the installed editors that can open one working-tree file. The
 * constructor checks the file first and hides the button without one; otherwise each entry from
 * installed becomes an item that calls open.
 */
#include "shell/editor_menu.h"

#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include "shell/working_file.h"

EditorMenu::EditorMenu(const QString& root, const QString& path, QWidget* parent)
    : MenuButton(parent) {
  const auto file = workingFile(root, path);
  offered_ = file.has_value();
  if (!offered_) {
    setVisible(false);
    return;
  }
  setText(tr("Open working copy"));
  setToolTip(tr("Open the current local file, including uncommitted edits"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QMenu* items = menu();
  for (const DesktopEntry& entry : installed()) {
    // Names are shown as the entry states them.
    QAction* item = items->addAction(entry.name);
    const QString target = *file;
    // The entry and path are captured by value, since both locals are gone by the time the item is
    // triggered.
    connect(item, &QAction::triggered, this, [entry, target] { open(entry, target); });
  }
}

const QStringList& EditorMenu::editors() {
  static const QStringList ids{
      QStringLiteral("code.desktop"),
      QStringLiteral("sublime_text.desktop"),
      QStringLiteral("org.kde.kate.desktop"),
      QStringLiteral("org.gnome.TextEditor.desktop"),
  };
  return ids;
}

QList<DesktopEntry> EditorMenu::installed() {
  QList<DesktopEntry> found;
  for (const QString& id : editors()) {
    const QString location = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (location.isEmpty()) continue;
    // An entry may be found yet unreadable, hidden or without its program; it is then skipped.
    if (auto entry = DesktopEntry::read(location); entry && entry->installed()) found << *entry;
  }
  return found;
}

bool EditorMenu::open(const DesktopEntry& entry, const QString& file) {
  const auto command = entry.command(file);
  if (!command) return false;
  // Failures to open are the other program's to report.
  return QProcess::startDetached(command->first(), command->mid(1));
}
