#pragma once
// AdvisorTray: the change advisor's tray menu, "Change Advisor": the number
// of review candidates, "Open Change Advisor" (while a report is loaded),
// "Rescan" and the "Auto scan" toggle bound to "liveAdvisor". The tray icon
// itself is shown only while "menuAdvisor" is on and the desktop has a tray.

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class QAction;

class AdvisorTray : public QObject {
  Q_OBJECT

 public:
  explicit AdvisorTray(QObject* parent = nullptr);

  void setCandidates(int count);
  void setHasReport(bool hasReport);

  QMenu* menu() { return &menu_; }
  QAction* count() const { return count_; }
  QAction* openAdvisor() const { return open_; }
  QAction* rescan() const { return rescan_; }
  QAction* autoScan() const { return auto_; }
  bool isShown() const { return icon_.isVisible(); }

  // A message from the tray, for desktops without a notification service;
  // nothing when the desktop has no tray either.
  void announce(const QString& title, const QString& body);

 signals:
  void openAdvisorChosen();
  void rescanChosen();

 private:
  void follow();

  QMenu menu_;
  QSystemTrayIcon icon_;
  QSystemTrayIcon messenger_;  // shown only for a message while the menu is off
  QAction* count_;
  QAction* open_;
  QAction* rescan_;
  QAction* auto_;
};

// The count item's text; it has no singular form.
QString candidatesText(int count);
