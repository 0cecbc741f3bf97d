#pragma once
// Tessary: the application's root. It owns the one Store, the main window
// with its content Root and its menu commands, the Settings window, the change advisor's tray menu
// and the notification authorisation, and applies the "appearance" setting to
// the main window (the Settings window and the tray keep the desktop's look).

#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <memory>

class AdvisorTray;
class AlertsAuthorization;
class Entrance;
class MainWindow;
class MenuCommands;
class Root;
class SettingsWindow;
class Store;

class Tessary : public QObject {
  Q_OBJECT

 public:
  Tessary();
  ~Tessary() override;

  Store& store() const { return *s_; }
  MainWindow& window() const { return *window_; }
  Root& root() const { return *root_; }
  Entrance& entrance() const;
  MenuCommands& commands() const { return *commands_; }
  AdvisorTray& tray() const { return *tray_; }

  // Shows the single Settings window, creating it on first use.
  SettingsWindow& showSettings();

  // Opens a folder given on the command line, as a drop on the window would.
  void openAtLaunch(const QString& argument);

 private:
  void applyAppearance();
  // The desktop portal announces a new colour-scheme preference.
  Q_SLOT void desktopSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
  void clearCache();
  void openAdvisor();
  void follow();

  std::unique_ptr<Store> s_;  // outlives every view that reads it
  std::unique_ptr<MainWindow> window_;
  Root* root_;
  MenuCommands* commands_;
  AdvisorTray* tray_;
  AlertsAuthorization* alerts_;
  QPointer<SettingsWindow> settings_;
};
