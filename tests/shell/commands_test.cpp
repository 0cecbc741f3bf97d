// The application's commands and settings: the menu commands' enabled
// states and shortcuts, the tray menu, the Settings window's controls, the
// notification authorisation and the main window's appearance.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "shell/advisor_tray.h"
#include "shell/alerts_authorization.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "core/presentation.h"
#include "core/runner.h"
#include "core/settings.h"
#include "shell/entrance.h"
#include "shell/welcome.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/settings_window.h"
#include "shell/tessary.h"

// Drives the menu commands, the tray menu, the Settings window, the alert authorisation and the
// main window, and checks what they show and store. Many cases work through the shared Settings
// object in both directions: a control is used and the stored value read back, or a value is set
// and the control must follow. init clears the stored values before each case, because several
// checks expect the defaults, such as a dark window or automatic scanning being on.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Switched on before the first case, so that QStandardPaths hands out separate test locations
  // instead of the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Every case starts from no stored settings.
  void init() { QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).clear(); }

  void menuCommandsFollowReportAndSheet_data() {
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<bool>("palette");
    QTest::addColumn<bool>("reportCommands");
    QTest::newRow("nothing loaded") << false << false << true << false;
    QTest::newRow("report") << true << false << true << true;
    // An open sheet disables the palette only; the inspector and page commands follow the report
    // alone and stay enabled.
    QTest::newRow("report and sheet") << true << true << false << true;
    QTest::newRow("sheet only") << false << true << false << false;
  }

  void menuCommandsFollowReportAndSheet() {
    QFETCH(bool, report);
    QFETCH(bool, sheet);
    QFETCH(bool, palette);
    QFETCH(bool, reportCommands);
    QMenuBar bar;
    MenuCommands commands({"Overview", "Code Map", "Time Machine"}, &bar);
    commands.update(report, sheet);
    // Open has no column of its own because it is enabled in all four rows.
    QVERIFY(commands.open()->isEnabled());
    QCOMPARE(commands.palette()->isEnabled(), palette);
    QCOMPARE(commands.inspector()->isEnabled(), reportCommands);
    for (int i = 0; i < 3; ++i) QCOMPARE(commands.page(i)->isEnabled(), reportCommands);
  }

  void menuCommandsHaveTheirTitlesAndShortcuts() {
    QMenuBar bar;
    MenuCommands commands({"Overview", "Code Map", "Time Machine"}, &bar);
    QCOMPARE(commands.open()->text(), QStringLiteral("Open Repository…"));
    QCOMPARE(commands.open()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(commands.palette()->text(), QStringLiteral("Command Palette…"));
    QCOMPARE(commands.palette()->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    QCOMPARE(commands.inspector()->text(), QStringLiteral("Toggle Inspector"));
    QCOMPARE(commands.inspector()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+I")));
    QCOMPARE(commands.settings()->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    QSignalSpy pages(&commands, &MenuCommands::pageChosen);
    const QStringList titles = {"Overview", "Code Map", "Time Machine"};
    // A disabled action ignores trigger, so the state with a report is set before the pages are
    // triggered below.
    commands.update(true, false);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(commands.page(i)->text(), titles[i]);
      // Shortcuts count from one and pages from zero: page 0 has Ctrl+1 and page 2 has Ctrl+3.
      QCOMPARE(commands.page(i)->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
      commands.page(i)->trigger();
      // Taking the record out empties the spy, so the next pass reads its own signal and not this
      // one.
      QCOMPARE(pages.takeFirst().at(0).toInt(), i);
    }
  }

  void trayMenu() {
    AdvisorTray tray;
    QCOMPARE(tray.menu()->title(), QStringLiteral("Change Advisor"));
    const QList<QAction*> items = tray.menu()->actions();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0], tray.count());
    QCOMPARE(tray.count()->text(), QStringLiteral("0 review candidates"));
    tray.setCandidates(1);
    QCOMPARE(tray.count()->text(), QStringLiteral("1 review candidates"));
    // Opening the advisor needs a report, while a rescan is enabled without one.
    QVERIFY(!tray.openAdvisor()->isEnabled());
    QVERIFY(tray.rescan()->isEnabled());
    tray.setHasReport(true);
    QVERIFY(tray.openAdvisor()->isEnabled());
    // No tray on the offscreen platform: the menu exists but no icon shows.
    Settings::shared().set(QStringLiteral("menuAdvisor"), true);
    // Compared with what the platform offers, not with true, so the check also holds where there
    // is a tray.
    QCOMPARE(tray.isShown(), QSystemTrayIcon::isSystemTrayAvailable());

    // Tested both ways: triggering the action stores false, and storing true must check the action
    // again without a click.
    QVERIFY(tray.autoScan()->isChecked());
    tray.autoScan()->trigger();
    QCOMPARE(Settings::shared().flag(QStringLiteral("liveAdvisor")), false);
    Settings::shared().set(QStringLiteral("liveAdvisor"), true);
    QVERIFY(tray.autoScan()->isChecked());
  }

  void settingsTogglesWriteTheirKeys_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("before");
    // The last column is the state with nothing stored: scanning is on, the other two are off.
    QTest::newRow("scan") << "Automatically scan changes" << "liveAdvisor" << true;
    QTest::newRow("menu") << "Show Advisor in menu bar" << "menuAdvisor" << false;
    QTest::newRow("alerts") << "Notify on new suggestions" << "advisorAlerts" << false;
  }

  void settingsTogglesWriteTheirKeys() {
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(bool, before);
    SettingsWindow window;
    QCheckBox* box = nullptr;
    // The box is found by its label, so rewording a label in the window makes the check after the
    // loop fail until the row is changed too.
    for (QCheckBox* candidate : window.findChildren<QCheckBox*>())
      if (candidate->text() == control) box = candidate;
    QVERIFY(box);
    QCOMPARE(box->isChecked(), before);
    box->click();
    QCOMPARE(Settings::shared().flag(key), !before);
    // A change made elsewhere shows in the window.
    Settings::shared().set(key, before);
    QCOMPARE(box->isChecked(), before);
  }

  void settingsAppearancePicker() {
    // Sepia is none of the three choices, so the picker must open with no selection, index -1, and
    // not fall back to one of them.
    QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).setValue("appearance", "Sepia");
    SettingsWindow window;
    QComboBox* picker = window.appearance();
    QCOMPARE(picker->count(), 3);
    QCOMPARE(picker->itemText(0), QStringLiteral("Dark"));
    QCOMPARE(picker->itemText(1), QStringLiteral("Light"));
    QCOMPARE(picker->itemText(2), QStringLiteral("System"));
    QCOMPARE(picker->currentIndex(), -1);
    // Changing the index in code does not emit activated, which is kept for choices by the user,
    // so the signal is emitted here for item 2, System.
    picker->activated(2);
    QCOMPARE(Settings::shared().text(QStringLiteral("appearance")), QStringLiteral("System"));
    Settings::shared().set(QStringLiteral("appearance"), QStringLiteral("Light"));
    QCOMPARE(picker->currentText(), QStringLiteral("Light"));
    QCOMPARE(window.clear()->text(), QStringLiteral("Clear analysis cache"));
    QSignalSpy clear(&window, &SettingsWindow::clearCacheChosen);
    window.clear()->click();
    QCOMPARE(clear.size(), 1);
  }

  // The callback plays the desktop's part: it counts the requests and answers at once, so the flag
  // can be read straight after it is set. Only a rise from off to on asks. The count goes to 1
  // when refused and 2 when granted, stays at 2 for setting it again and for turning it off, and
  // reaches 3 at the next rise.
  void alertsAskOnlyWhenTurnedOn() {
    const QString key = QStringLiteral("advisorAlerts");
    int asked = 0;
    bool grant = false;
    AlertsAuthorization authorization([&](const AlertsAuthorization::Answer& answer) {
      ++asked;
      answer(grant, false);
    });
    Settings::shared().set(key, true);  // refused: back off
    QCOMPARE(asked, 1);
    QCOMPARE(Settings::shared().flag(key), false);
    grant = true;
    Settings::shared().set(key, true);  // granted: stays on, asks once
    QCOMPARE(asked, 2);
    QCOMPARE(Settings::shared().flag(key), true);
    Settings::shared().set(key, true);  // already on: no rise
    Settings::shared().set(key, false);  // turning off asks nothing
    QCOMPARE(asked, 2);
    // The earlier grant is not remembered: the flag was off, so turning it on asks again.
    Settings::shared().set(key, true);
    QCOMPARE(asked, 3);
  }

  void alertsFailureTurnsThemOff() {
    // The permission is granted, but the second argument is true and outweighs it. In the case
    // above the same grant with false leaves the flag on.
    AlertsAuthorization authorization([](const AlertsAuthorization::Answer& answer) { answer(true, true); });
    Settings::shared().set(QStringLiteral("advisorAlerts"), true);
    QCOMPARE(Settings::shared().flag(QStringLiteral("advisorAlerts")), false);
  }

  void clearingTheCacheRunsTheEngineWithoutARepository() {
    // A stand-in engine that notes its arguments.
    QTemporaryDir folder;
    const QString engine = folder.filePath(QStringLiteral("engine"));
    const QString note = folder.filePath(QStringLiteral("arguments"));
    QFile script(engine);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The arguments go to a .part file that is then renamed, so the note exists only once it is
    // complete. The wait below looks for nothing but its existence. One arg call is enough, as it
    // replaces every %1.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(note).toUtf8());
    script.close();
    // Without the execute permission the script could not be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnginePath(engine);
    Tessary root;
    root.showSettings().clear()->click();
    QTRY_VERIFY(QFile::exists(note));
    QFile written(note);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The single word shows that no repository path was passed along; the line end comes from
    // echo.
    QCOMPARE(written.readAll(), QByteArray("clear\n"));
    // The path was set through a free function and not on root, so it is put back for the cases
    // that follow.
    setEnginePath(QString());
  }

  void mainWindowFollowsAppearance_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("tint");
    QTest::newRow("Dark") << "Dark" << true << Color::iris();
    QTest::newRow("Light") << "Light" << false << systemColor(SystemColor::Indigo);
    // System takes its darkness from the desktop but keeps the indigo tint even if that is dark;
    // iris belongs to the Dark setting.
    QTest::newRow("System") << "System" << desktopPrefersDark() << systemColor(SystemColor::Indigo);
    // An unknown name gives a light window, whereas nothing stored gives a dark one.
    QTest::newRow("unknown") << "Solarized" << false << systemColor(SystemColor::Indigo);
  }

  void mainWindowFollowsAppearance() {
    QFETCH(QString, setting);
    QFETCH(bool, dark);
    QFETCH(QColor, tint);
    Tessary root;
    QCOMPARE(root.window().objectName(), QStringLiteral("main"));
    QCOMPARE(root.window().windowTitle(), QStringLiteral("Vistrel"));
    QVERIFY(isDark(root.window().palette()));  // "Dark" when nothing is stored
    Settings::shared().set(QStringLiteral("appearance"), setting);
    QCOMPARE(isDark(root.window().palette()), dark);
    // The global function needs its qualifier because the fetched variable of the same name hides
    // it.
    QCOMPARE(::tint(root.window().palette()), tint);
    // The start page stands on night in the dark, on the window background in the light.
    QCOMPARE(root.entrance().welcome()->palette().color(QPalette::Window),
             dark ? Color::night() : Color::role(Color::Role::windowBackground, false));
    // The Settings window keeps the desktop's look.
    SettingsWindow& settings = root.showSettings();
    QCOMPARE(settings.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    // The addresses are compared: asking again must return the same window, not a second one.
    QCOMPARE(&root.showSettings(), &settings);
  }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
