/*
 * Builds the File menu once and turns each command's trigger into a signal, carrying out none of
 * them itself. update() decides which commands are enabled; the constructor ends with it, so the
 * menu starts in the state for no report and no open sheet, and the owner must call it again
 * whenever either changes.
 */
#include "shell/menu_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// As a child of the bar, this object is deleted with it, and its connections end then too.
MenuCommands::MenuCommands(const QStringList& titles, QMenuBar* bar) : QObject(bar) {
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  open_ = file->addAction(QStringLiteral("Open Repository…"));
  open_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  palette_ = file->addAction(QStringLiteral("Command Palette…"));
  palette_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  inspector_ = file->addAction(QStringLiteral("Toggle Inspector"));
  inspector_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
  for (int i = 0; i < 3; ++i) {
    // With fewer than three titles the remaining actions have an empty text but still exist, so
    // page() and update() can rely on all three.
    QAction* action = file->addAction(i < titles.size() ? titles[i] : QString());
    // Key_1 + i gives Ctrl+1 for page 0 up to Ctrl+3 for page 2.
    action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
    action->setObjectName(QStringLiteral("page%1").arg(i));
    connect(action, &QAction::triggered, this, [this, i] { emit pageChosen(i); });
    pages_[static_cast<size_t>(i)] = action;
  }
  open_->setObjectName(QStringLiteral("openRepository"));
  palette_->setObjectName(QStringLiteral("commandPalette"));
  inspector_->setObjectName(QStringLiteral("toggleInspector"));
  file->addSeparator();
  // Named, so other views (the sidebar's settings link) can trigger it.
  settings_ = file->addAction(QStringLiteral("Settings…"));
  settings_->setObjectName(QStringLiteral("settings"));
  settings_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  settings_->setMenuRole(QAction::PreferencesRole);
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("Quit"));
  quit->setShortcut(QKeySequence::Quit);
  quit->setMenuRole(QAction::QuitRole);

  connect(open_, &QAction::triggered, this, &MenuCommands::openChosen);
  connect(palette_, &QAction::triggered, this, &MenuCommands::paletteChosen);
  connect(inspector_, &QAction::triggered, this, &MenuCommands::inspectorChosen);
  connect(settings_, &QAction::triggered, this, &MenuCommands::settingsChosen);
  connect(quit, &QAction::triggered, this, &MenuCommands::quitChosen);
  update(false, false);
}

void MenuCommands::update(bool hasReport, bool sheetOpen) {
  open_->setEnabled(true);
  palette_->setEnabled(!sheetOpen);
  inspector_->setEnabled(hasReport);
  for (QAction* page : pages_) page->setEnabled(hasReport);
}
