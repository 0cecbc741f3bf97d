#pragma once
// MenuCommands: the application's commands in the File menu, with their
// shortcuts: "Open Repository…" (always), "Command Palette…" (while no source
// sheet is open), "Toggle Inspector" and the first three pages (while a report
// is loaded), then "Settings…" and "Quit". It announces what was chosen; the
// owner decides what that does.

#include <QObject>
#include <QStringList>
#include <array>

class QAction;
class QMenu;
class QMenuBar;

class MenuCommands : public QObject {
  Q_OBJECT

 public:
  // `titles`: the page titles; the first three name the page commands.
  MenuCommands(const QStringList& titles, QMenuBar* bar);

  // The enabled states follow the loaded report and the source sheet.
  void update(bool hasReport, bool sheetOpen);

  QAction* open() const { return open_; }
  QAction* palette() const { return palette_; }
  QAction* inspector() const { return inspector_; }
  QAction* page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  QAction* settings() const { return settings_; }

 signals:
  void openChosen();
  void paletteChosen();
  void inspectorChosen();
  void pageChosen(int index);
  void settingsChosen();
  void quitChosen();

 private:
  QAction* open_;
  QAction* palette_;
  QAction* inspector_;
  std::array<QAction*, 3> pages_{};
  QAction* settings_;
};
