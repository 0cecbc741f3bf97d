#include "tessary.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

#include "advisor_tray.h"
#include "alerts_authorization.h"
#include "appearance.h"
#include "colors.h"
#include "core/presentation.h"
#include "core/runner.h"
#include "core/settings.h"
#include "entrance.h"
#include "launch_path.h"
#include "main_window.h"
#include "menu_commands.h"
#include "settings_window.h"
#include "welcome.h"

Tessary::Tessary() : window_(std::make_unique<MainWindow>()) {
  entrance_ = new Entrance;
  window_->setContent(entrance_);
  commands_ = new MenuCommands(pages(), window_->menuBar());
  tray_ = new AdvisorTray(this);
  alerts_ = new AlertsAuthorization({}, this);

  connect(commands_, &MenuCommands::settingsChosen, this, [this] { showSettings(); });
  connect(commands_, &MenuCommands::quitChosen, qApp, &QApplication::quit);
  connect(tray_, &AdvisorTray::openAdvisorChosen, this, &Tessary::openAdvisor);
  connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
    if (key == u"appearance") applyAppearance();
  });
  applyAppearance();
}

Tessary::~Tessary() = default;

SettingsWindow& Tessary::showSettings() {
  if (!settings_) {
    settings_ = new SettingsWindow(window_.get());
    connect(settings_, &SettingsWindow::clearCacheChosen, this, &Tessary::clearCache);
  }
  settings_->show();
  settings_->raise();
  settings_->activateWindow();
  return *settings_;
}

void Tessary::applyAppearance() {
  const Appearance look = appearanceFor(Settings::shared().text(QStringLiteral("appearance")));
  window_->setPalette(paletteFor(drawsDark(look.scheme), look.tint));
}

void Tessary::openAdvisor() {
  // Bring the first window that can be the main window to the front; never create one.
  for (QWidget* candidate : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(candidate);
    if (!main) continue;
    main->show();
    main->raise();
    main->activateWindow();
    return;
  }
}

void Tessary::clearCache() {
  // The engine run blocks, so it runs on a worker; its output and any failure are dropped.
  QThreadPool::globalInstance()->start([] {
    try {
      run({QStringLiteral("clear")});
    } catch (const Error&) {
    }
  });
}

void Tessary::openAtLaunch(const QString& argument) {
  const std::optional<QString> path = launchPath(argument, QDir::currentPath());
  if (!path) return;
}
