/*
 * Creates the store, the main window and the objects around them, and wires them together. Choices
 * made in the menus and the tray mostly become calls on the store, and the store's change signals
 * come back through `follow`, which updates the menu commands and the tray. The main window's look
 * has two triggers, the "appearance" setting and the desktop portal, and both end in
 * `applyAppearance`.
 */
#include "shell/tessary.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileDialog>
#include <QThreadPool>

#include "shell/advisor_tray.h"
#include "shell/alerts_authorization.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "core/pages.h"
#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"
#include "shell/entrance.h"
#include "shell/launch_path.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/root.h"
#include "shell/settings_window.h"
#include "shell/welcome.h"

// The order matters: `Root` needs the store, and `follow` uses `commands_` and `tray_`, so both
// must exist before it is connected or called.
Tessary::Tessary() : s_(std::make_unique<Store>()), window_(std::make_unique<MainWindow>()) {
  Store* s = s_.get();
  s->chooseFolder = [this] { return QFileDialog::getExistingDirectory(window_.get()); };
  root_ = new Root(*s);
  window_->setContent(root_);
  commands_ = new MenuCommands(pageTitles(), window_->menuBar());
  tray_ = new AdvisorTray(this);
  // Only a `DesktopNotifier` has a fallback to set; for another kind of notifier the cast gives
  // null and the tray announces nothing on its behalf.
  if (auto desktop = std::dynamic_pointer_cast<DesktopNotifier>(s->notifier))
    desktop->fallback = [this](const QString& title, const QString& body) { tray_->announce(title, body); };
  alerts_ = new AlertsAuthorization({}, this);

  connect(commands_, &MenuCommands::openChosen, s, &Store::open);
  connect(commands_, &MenuCommands::paletteChosen, s, [s] { s->setPaletteOpen(true); });
  connect(commands_, &MenuCommands::inspectorChosen, s, [s] { s->setInspector(!s->inspector()); });
  connect(commands_, &MenuCommands::pageChosen, s, [s](int page) { s->setPage(page); });
  connect(commands_, &MenuCommands::settingsChosen, this, [this] { showSettings(); });
  connect(root_, &Root::settingsRequested, this, [this] { showSettings(); });
  connect(commands_, &MenuCommands::quitChosen, qApp, &QApplication::quit);
  connect(tray_, &AdvisorTray::openAdvisorChosen, this, &Tessary::openAdvisor);
  // A new random id differs from the previous one, so each request changes the store's value even
  // if nothing else has.
  connect(tray_, &AdvisorTray::rescanChosen, s, [s] { s->setScanID(QUuid::createUuid()); });
  for (auto changed : {&Store::reportChanged, &Store::titleChanged, &Store::candidatesChanged,
                       &Store::dismissedChanged})
    connect(s, changed, this, &Tessary::follow);
  // The signals report later changes only, so the starting state is read once here.
  follow();
  connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
    if (key == u"appearance") applyAppearance();
  });
  // This D-Bus call takes the slot as a string, so the signature must match
  // `desktopSettingChanged`; a mismatch would show up at run time, not when compiling.
  QDBusConnection::sessionBus().connect(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
      SLOT(desktopSettingChanged(QString, QString, QDBusVariant)));
  applyAppearance();
}

// The portal sends other settings through the same signal, so those are dropped first. A value of
// 1 means dark is preferred; 0 (no preference) and 2 (light) both give the light palette. The
// application palette serves widgets without their own, after which the main window's is worked
// out again.
void Tessary::desktopSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  if (group != u"org.freedesktop.appearance" || key != u"color-scheme") return;
  const bool dark = value.variant().toUInt() == 1;
  QApplication::setPalette(desktopPalette(dark));
  applyAppearance();
}

// Defined here because `unique_ptr` needs the complete `Store` and `MainWindow` types to delete
// them. Members are destroyed in reverse order, so the window goes before the store.
Tessary::~Tessary() = default;

Entrance& Tessary::entrance() const { return *root_->entrance(); }

// `settings_` becomes null by itself if the window is destroyed, and the next call then builds
// another. The connection is made only on creation, so showing the window repeatedly does not
// multiply the cache clearing.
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

// Reads everything from the store afresh, so it does not matter which of the signals called it.
void Tessary::follow() {
  const bool hasReport = s_->report().has_value();
  commands_->update(hasReport, !s_->title().isEmpty());
  tray_->setHasReport(hasReport);
  tray_->setCandidates(static_cast<int>(s_->visibleCandidates().size()));
}

// The page is set first, and stays set even when no window qualifies below.
void Tessary::openAdvisor() {
  s_->setPage(PageId::ChangeAdvisor);
  // Bring the first window that can be the main window to the front; never create one.
  for (QWidget* candidate : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(candidate);
    if (!main || !main->isVisible()) continue;
    // Qt counts a minimized window as visible, so it gets this far. Clearing just that one flag
    // lets a maximized window come back maximized.
    main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->raise();
    main->activateWindow();
    return;
  }
}

void Tessary::clearCache() {
  // The engine run blocks, so it runs on a worker; its output and any failure are dropped.
  QThreadPool::globalInstance()->start([] {
    // An exception leaving a pool task would end the program. The task captures nothing, so it may
    // outlast this object.
    try {
      run({QStringLiteral("clear")});
    } catch (const Error&) {
    }
  });
}

// An argument that yields no path is ignored and the store stays as it was.
void Tessary::openAtLaunch(const QString& argument) {
  const std::optional<QString> path = launchPath(argument, QDir::currentPath());
  if (path) s_->load(*path, QString(), false, false);
}
