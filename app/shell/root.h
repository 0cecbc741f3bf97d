#pragma once
// Root: the main window's content, the one view that decides what the
// window shows: the start page or the loading card while no report is
// loaded, else the split view of the report. Below it sit a divider and the
// status bar. It carries the error alert, the palette sheet with its pending
// choice, the source sheet, the drop target for repository folders, the back
// and forward history and the change advisor's monitor task. Everything it shows comes from the store; it
// keeps only its own view state (history, pending palette choice).

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/change_batch.h"
#include "core/job_tracker.h"
#include "shell/page_history.h"

class Entrance;
class PaletteSheet;
class QStackedWidget;
class RootSplit;
class SourceSheet;
class StatusBar;
class Store;

class Root : public QWidget {
  Q_OBJECT

 public:
  explicit Root(Store& s, QWidget* parent = nullptr);
  ~Root() override;

  // Brings the view up to date with the store now instead of at the next
  // turn of the event loop.
  void render();

  void goBack();
  void goForward();
  const PageHistory& history() const { return history_; }

  // The monitor task's key: scan id, the two advisor settings, the period,
  // the advisor minimum and the advisor source, joined by "-".
  QString monitorKey() const;

  Entrance* entrance() const { return entrance_; }
  RootSplit* split() const { return split_; }
  StatusBar* statusBar() const { return status_; }
  SourceSheet* sourceSheet() const { return sheet_; }
  QMessageBox* alert() const { return alert_; }
  // The palette sheet, which holds the choice that waits for it to close.
  PaletteSheet* paletteSheet() const { return palette_; }

 signals:
  void settingsRequested();
  // A new monitor task started under `key`.
  void monitorStarted(const QString& key);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void schedule();
  void pageMoved();
  void connectSplit();
  void refresh();
  void restartMonitor();
  void syncAlert();
  void syncSheet();

  Store& s_;
  bool live_;
  bool alerts_;
  PageHistory history_;
  qint64 lastPage_;
  ChangeBatch changes_;
  QStackedWidget* main_;
  Entrance* entrance_;
  RootSplit* split_ = nullptr;
  StatusBar* status_;
  QMessageBox* alert_;
  QAbstractButton* alertOpen_;
  SourceSheet* sheet_;
  PaletteSheet* palette_;
  JobTracker monitor_{this};  // keyed by monitorKey()
};
