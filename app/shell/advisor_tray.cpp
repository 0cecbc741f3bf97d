/*
 * Builds a tray menu whose state follows the shared settings and whose commands leave as signals.
 * The toggle writes its setting, and a change of either watched key runs follow, which updates
 * both the check mark and the icon. Messages go through the menu's icon when it is visible, else
 * through a second, short-lived one.
 */
#include "shell/advisor_tray.h"

#include <QAction>
#include <QTimer>

#include "core/settings.h"
#include "kit/symbols.h"

QString candidatesText(int count) { return QStringLiteral("%1 review candidates").arg(count); }

AdvisorTray::AdvisorTray(QObject* parent) : QObject(parent) {
  menu_.setTitle(QStringLiteral("Change Advisor"));
  count_ = menu_.addAction(candidatesText(0));
  // Disabled because it is a label, not a command.
  count_->setEnabled(false);
  open_ = menu_.addAction(QStringLiteral("Open Change Advisor"));
  rescan_ = menu_.addAction(QStringLiteral("Rescan"));
  auto_ = menu_.addAction(QStringLiteral("Auto scan"));
  auto_->setCheckable(true);

  icon_.setIcon(symbol(QStringLiteral("checklist")));
  icon_.setToolTip(QStringLiteral("Change Advisor"));
  icon_.setContextMenu(&menu_);

  connect(open_, &QAction::triggered, this, &AdvisorTray::openAdvisorChosen);
  connect(rescan_, &QAction::triggered, this, &AdvisorTray::rescanChosen);
  connect(auto_, &QAction::toggled, this,
          [](bool on) { Settings::shared().set(QStringLiteral("liveAdvisor"), on); });
  connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
    if (key == u"liveAdvisor" || key == u"menuAdvisor") follow();
  });
  // Until setHasReport says otherwise, there is no report to open.
  setHasReport(false);
  follow();
}

void AdvisorTray::setCandidates(int count) { count_->setText(candidatesText(count)); }

void AdvisorTray::setHasReport(bool hasReport) { open_->setEnabled(hasReport); }

void AdvisorTray::follow() {
  const Settings& settings = Settings::shared();
  {
    // setChecked would emit toggled and write the setting straight back.
    const QSignalBlocker quiet(auto_);
    auto_->setChecked(settings.flag(QStringLiteral("liveAdvisor")));
  }
  icon_.setVisible(settings.flag(QStringLiteral("menuAdvisor")) && QSystemTrayIcon::isSystemTrayAvailable());
}

void AdvisorTray::announce(const QString& title, const QString& body) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  if (icon_.isVisible()) {
    icon_.showMessage(title, body);
    return;
  }
  // A tray icon must be visible to show a message, so the spare one appears first and hides after
  // 15 seconds.
  messenger_.setIcon(icon_.icon());
  messenger_.show();
  messenger_.showMessage(title, body);
  // With messenger_ as context, the timer's call is dropped if the tray is destroyed first.
  QTimer::singleShot(15000, &messenger_, [this] { messenger_.hide(); });
}
