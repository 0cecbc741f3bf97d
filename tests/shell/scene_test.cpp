// The application root over a real Store and the real engine: the menu
// commands and the tray follow the store, the start page's choices reach
// it, and a folder given at launch is loaded.

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "shell/advisor_tray.h"
#include "core/store.h"
#include "shell/entrance.h"
#include "shell/loading_report.h"
#include "shell/menu_commands.h"
#include "shell/recent_row.h"
#include "shell/tessary.h"
#include "shell/welcome.h"

// Each test builds its own Tessary, acts on it through its menu actions, tray and start page
// buttons or by setting the store, and reads the outcome back from the store or the widgets. Where
// only the presence of a report matters, a blank Report is set instead of loading one, and the
// checks follow at once. The demo and launch tests start real loads, so they poll until the status
// empties.
class SceneTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Runs before each test, so a stored inspector flag or recent folder never carries over; the
  // demo test relies on this when it expects exactly one recent entry.
  void init() { QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).clear(); }

  void commandsFollowReportAndSheet() {
    Tessary root;
    Store& s = root.store();
    MenuCommands& commands = root.commands();
    QVERIFY(commands.open()->isEnabled());
    QVERIFY(commands.palette()->isEnabled());
    QVERIFY(!commands.inspector()->isEnabled());
    QVERIFY(!commands.page(0)->isEnabled());
    QVERIFY(!root.tray().openAdvisor()->isEnabled());
    QVERIFY(root.tray().rescan()->isEnabled());

    s.setReport(Report{});
    QVERIFY(commands.inspector()->isEnabled());
    for (int i = 0; i < 3; ++i) QVERIFY(commands.page(i)->isEnabled());
    QVERIFY(root.tray().openAdvisor()->isEnabled());
    // A non-empty title stands for an open source sheet: it turns the palette command off but
    // leaves the inspector command on, and an empty title reverses it.
    s.setTitle(QStringLiteral("src/main.go"));
    QVERIFY(!commands.palette()->isEnabled());
    QVERIFY(commands.inspector()->isEnabled());
    s.setTitle(QString());
    QVERIFY(commands.palette()->isEnabled());
  }

  void commandsActOnTheStore() {
    Tessary root;
    Store& s = root.store();
    s.setReport(Report{});
    root.commands().page(2)->trigger();
    QCOMPARE(s.page(), 2);
    const bool inspector = s.inspector();
    root.commands().inspector()->trigger();
    QCOMPARE(s.inspector(), !inspector);
    // A separate QSettings object reads the flag, which shows that the toggle reached storage and
    // not just the store.
    QCOMPARE(QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).value("showInspector").toBool(),
             !inspector);
    root.commands().palette()->trigger();
    QVERIFY(s.paletteOpen());
  }

  void trayCountsVisibleCandidatesAndRescans() {
    Tessary root;
    Store& s = root.store();
    QCOMPARE(root.tray().count()->text(), QStringLiteral("0 review candidates"));
    s.setCandidates({Suggestion{"a.go", "b.go", 3, 4}, Suggestion{"c.go", "b.go", 3, 5}});
    QCOMPARE(root.tray().count()->text(), QStringLiteral("2 review candidates"));
    // Dismissals are keyed by the suggestion's first path, so "a.go" hides one of the two and
    // leaves 1.
    s.setDismissed({{QStringLiteral("a.go"), QStringLiteral("Ignored")}});
    QCOMPARE(root.tray().count()->text(), QStringLiteral("1 review candidates"));

    const QUuid before = s.scanID();
    root.tray().rescan()->trigger();
    QVERIFY(s.scanID() != before);
    // The advisor action is disabled without a report, and triggering a disabled action does
    // nothing.
    s.setReport(Report{});
    root.tray().openAdvisor()->trigger();
    QCOMPARE(s.page(), 9);
  }

  void demoFromTheStartPage() {
    Tessary root;
    Store& s = root.store();
    Welcome& welcome = *root.entrance().welcome();
    welcome.findChild<QPushButton*>(QStringLiteral("palette"))->click();
    QVERIFY(s.paletteOpen());

    welcome.findChild<QPushButton*>(QStringLiteral("demo"))->click();
    QVERIFY(root.entrance().showsLoading());
    QCOMPARE(root.entrance().loading()->status(), QStringLiteral("Opening repository…"));
    QTRY_VERIFY_WITH_TIMEOUT(s.report().has_value(), 60000);
    // The report can arrive before the status clears, and the start page counts as loading until
    // then, hence a second wait.
    QTRY_VERIFY(s.status().isEmpty());
    QVERIFY(!root.entrance().showsLoading());
    QCOMPARE(s.recent().size(), 1);
    QVERIFY(s.recent().first().contains(QStringLiteral("/Vistrel/Demo-Duzez-")));
    const QList<RecentRow*> rows = welcome.findChildren<RecentRow*>();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->path(), s.recent().first());
  }

  void folderGivenAtLaunch() {
    // A folder that is no repository: the load runs and ends in the engine's message.
    QTemporaryDir folder;
    Tessary root;
    Store& s = root.store();
    root.openAtLaunch(folder.path());
    QCOMPARE(s.status(), QStringLiteral("Opening repository…"));
    QTRY_VERIFY_WITH_TIMEOUT(s.status().isEmpty(), 60000);
    QVERIFY(!s.error().isEmpty());
    QVERIFY(!s.report().has_value());

    // A web address starts no load, so the status is still empty right after the call.
    Tessary web;
    web.openAtLaunch(QStringLiteral("https://example.com/repo.git"));
    QVERIFY(web.store().status().isEmpty());
  }
};

QTEST_MAIN(SceneTest)
#include "scene_test.moc"
