// The main window over the real engine: the three states of the main area,
// the page switch from the sidebar and the keyboard, back and forward,
// refresh and the split view's identity, drops, a failed load's alert, the
// source sheet and the monitor task's key.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/inspector.h"
#include "core/code_rows.h"
#include "kit/code_rows_view.h"
#include "kit/code_viewer.h"
#include "core/pages.h"
#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"
#include "shell/editor_menu.h"
#include "shell/entrance.h"
#include "git_repo.h"
#include "shell/main_window.h"
#include "kit/page_header.h"
#include "kit/page.h"
#include "shell/palette.h"
#include "shell/palette_sheet.h"
#include "shell/root.h"
#include "shell/page_factories.h"
#include "shell/root_split.h"
#include "shell/sidebar.h"
#include "shell/source_sheet.h"
#include "shell/status_bar.h"
#include "shell/tessary.h"
#include "shell/toolbar.h"

namespace {

constexpr int loadTimeout = 60000;

QStringList texts(const QWidget* root) {
  QStringList out;
  for (const QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisibleTo(root)) out << label->text();
  return out;
}

// The window with the real store, running the engine of this build.
struct App {
  Tessary tessary;
  Store& s = tessary.store();
  Root& root = tessary.root();
  QStringList chosen;  // folder chooser calls

  App() {
    s.chooseFolder = [this] {
      chosen << QStringLiteral("asked");
      return QString();
    };
    tessary.window().resize(1400, 900);
    tessary.window().show();
  }

  void load(const QString& path) {
    const QUuid before = s.scanID();
    s.load(path);
    QTRY_VERIFY_WITH_TIMEOUT(s.status().isEmpty() && (s.scanID() != before || !s.error().isEmpty()),
                             loadTimeout);
    root.render();
  }
  void settle() {
    QCoreApplication::processEvents();
    root.render();
  }
  RootSplit* split() const { return root.split(); }
  Toolbar* toolbar() const { return split()->toolbar(); }
  Sidebar* sidebar() const { return split()->sidebar(); }
  QString header() const { return split()->header()->title(); }
  // The id of the page view shown; none for a view that is no page.
  std::optional<PageId> shown() const {
    const auto* page = qobject_cast<const Page*>(split()->page());
    return page ? std::optional(page->id()) : std::nullopt;
  }
  // The Store.page value of the page shown.
  qint64 page() const { return s.page(); }

  void clickSidebar(PageId page) {
    QListWidget* list = sidebar()->list();
    const QRect rect = list->visualItemRect(list->item(sidebar()->rowOf(page)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    settle();
  }
  void key(QKeyCombination keys) {
    QTest::keyClick(&tessary.window(), keys.key(), keys.keyboardModifiers());
    settle();
  }
  void drop(const QList<QUrl>& urls, bool* accepted) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&root, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&root, &drop);
    *accepted = drop.isAccepted();
  }
};

}  // namespace

class RootTest : public QObject {
  Q_OBJECT

  QTemporaryDir temp_;

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    setEnginePath(QStringLiteral(TESSARY_PATH));
  }

  void init() { QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).clear(); }

  // Every page of the table builds its own view; every value outside the
  // table shows the architecture insights page.
  void pageSwitch_data() {
    QTest::addColumn<qint64>("page");
    QTest::addColumn<PageId>("shown");
    for (const PageInfo& row : pageTable()) QTest::newRow(row.title) << pageIndex(row.id) << row.id;
    QTest::newRow("-1") << qint64(-1) << PageId::ArchitectureInsights;
    QTest::newRow("past the end") << qint64(pageTable().size()) << PageId::ArchitectureInsights;
  }

  void pageSwitch() {
    QFETCH(qint64, page);
    QFETCH(PageId, shown);
    Store s;
    Report r;
    r.Tip = "t";
    // Pages are built only while a report and its index are loaded.
    s.setIndex(std::make_shared<const Index>(r));
    s.setReport(r);
    QCOMPARE(shownPage(page), shown);
    const std::unique_ptr<Page> built(buildPage(s, r, shownPage(page)));
    QCOMPARE(built->id(), shown);
    QSignalSpy settled(built.get(), &Page::settled);
    if (!built->isSettled()) QVERIFY(settled.wait());
  }

  void demoMarker_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("demo");
    QTest::newRow("demo folder") << "/home/a/.local/share/Vistrel/Demo-Duzez-123" << true;
    QTest::newRow("elsewhere") << "/home/a/src/Demo-Duzez-123" << false;
    QTest::newRow("other case") << "/home/a/.local/share/vistrel/Demo-Duzez-123" << false;
    QTest::newRow("other start") << "/home/a/.local/share/Vistrel/demo-duzez-123" << false;
  }

  void demoMarker() {
    QFETCH(QString, root);
    QFETCH(bool, demo);
    QCOMPARE(isDemoRoot(root), demo);
  }

  // Start page, loading card with the status below it, then the split view.
  void opensTheDemo() {
    App app;
    QVERIFY(!app.root.entrance()->showsLoading());
    QVERIFY(app.root.statusBar()->texts().isEmpty());
    QVERIFY(!app.split());

    app.s.load(QString());
    app.settle();
    QVERIFY(app.root.entrance()->showsLoading());
    QCOMPARE(app.root.statusBar()->texts(), QStringList({"Opening repository…", "Cancel"}));

    QTRY_VERIFY_WITH_TIMEOUT(app.s.report() && app.s.status().isEmpty(), loadTimeout);
    app.settle();
    QVERIFY(app.split());
    QCOMPARE(app.header(), "Overview");
    QVERIFY(app.split()->header()->showsDemo());
    QVERIFY(!app.split()->header()->showsShallow());
    QCOMPARE(app.shown(), PageId::Overview);
    const Report& r = *app.s.report();
    QCOMPARE(app.tessary.window().windowTitle(), QFileInfo(r.Root).fileName());
    const QStringList status = app.root.statusBar()->texts();
    QCOMPARE(status.mid(0, 2), QStringList({r.Branch, countsText(r.Commits.size(), r.Files.size())}));
    QVERIFY(status.at(2).startsWith("Indexed "));
    // Opening the first repository records no page change.
    QVERIFY(!app.toolbar()->back()->isEnabled());
    QVERIFY(!app.toolbar()->forward()->isEnabled());
    // The sidebar: five sections of three pages, then the recent list.
    QListWidget* list = app.sidebar()->list();
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    QCOMPARE(rows.mid(0, 4), QStringList({"Repository", "Overview", "Code Map", "Time Machine"}));
    QCOMPARE(rows.at(16), "Architecture");
    QCOMPARE(rows.at(20), "Recent Repositories");
    QCOMPARE(rows.at(21), QFileInfo(r.Root).fileName());
    QCOMPARE(list->item(21)->toolTip(), r.Root);
  }

  void switchesPages() {
    App app;
    app.load(QString());
    // Every page from the sidebar, each built afresh as its own view.
    for (auto row = pageTable().rbegin(); row != pageTable().rend(); ++row) {
      app.clickSidebar(row->id);
      QCOMPARE(app.page(), pageIndex(row->id));
      QCOMPARE(app.header(), pageTitle(row->id));
      QCOMPARE(app.shown(), row->id);
      QCOMPARE(app.sidebar()->list()->selectedItems().size(), 1);
    }
    QCOMPARE(app.shown(), PageId::Overview);
    // The first three pages from the keyboard, search from the toolbar's key.
    const std::pair<QKeyCombination, PageId> keys[] = {{Qt::CTRL | Qt::Key_3, PageId::TimeMachine},
                                                       {Qt::CTRL | Qt::Key_2, PageId::CodeMap},
                                                       {Qt::CTRL | Qt::Key_1, PageId::Overview},
                                                       {Qt::CTRL | Qt::Key_F, PageId::Search}};
    for (const auto& [combination, id] : keys) {
      app.key(combination);
      QCOMPARE(app.shown(), id);
    }
    // A section header cannot be chosen; the selection never empties.
    QListWidget* list = app.sidebar()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    app.settle();
    QCOMPARE(app.shown(), PageId::Search);
    QCOMPARE(list->selectedItems().size(), 1);
  }

  void goesBackAndForward() {
    App app;
    app.load(QString());
    const auto state = [&app] {
      return std::tuple(int(app.s.page()), app.root.history().back(), app.root.history().forward(),
                        app.toolbar()->back()->isEnabled(), app.toolbar()->forward()->isEnabled());
    };
    using State = std::tuple<int, QList<int>, QList<int>, bool, bool>;
    const int overview = int(pageIndex(PageId::Overview));
    const int hotspots = int(pageIndex(PageId::Hotspots));
    const int search = int(pageIndex(PageId::Search));
    const int advisor = int(pageIndex(PageId::ChangeAdvisor));
    app.clickSidebar(PageId::Hotspots);
    app.clickSidebar(PageId::Search);
    QCOMPARE(state(), State(search, {overview, hotspots}, {}, true, false));
    app.toolbar()->back()->trigger();
    app.settle();
    QCOMPARE(state(), State(hotspots, {overview}, {search}, true, true));
    QCOMPARE(app.shown(), PageId::Hotspots);
    app.key(QKeySequence(QKeySequence::Back)[0]);
    QCOMPARE(state(), State(overview, {}, {search, hotspots}, false, true));
    app.toolbar()->forward()->trigger();
    app.settle();
    QCOMPARE(state(), State(hotspots, {overview}, {search}, true, true));
    app.clickSidebar(PageId::ChangeAdvisor);
    QCOMPARE(state(), State(advisor, {overview, hotspots}, {}, true, false));
    // The page already shown records nothing.
    app.clickSidebar(PageId::ChangeAdvisor);
    app.s.setPage(PageId::ChangeAdvisor);
    app.settle();
    QCOMPARE(state(), State(advisor, {overview, hotspots}, {}, true, false));
  }

  void leavingContributorsClearsTheFilter() {
    App app;
    app.load(QString());
    app.s.setPage(PageId::Contributors);
    app.s.setAuthorFilter("Ada");
    app.s.setPage(PageId::Contributors);  // no change: the filter stays
    QCOMPARE(app.s.authorFilter(), "Ada");
    app.s.setPage(PageId::CommitHistory);
    QCOMPARE(app.s.authorFilter(), QString());
    app.s.setAuthorFilter("Ada");
    app.root.goBack();  // leaving by Back clears it too
    QCOMPARE(app.page(), pageIndex(PageId::Contributors));
    QCOMPARE(app.s.authorFilter(), "Ada");
    app.root.goForward();
    QCOMPARE(app.s.authorFilter(), QString());
  }

  // A refresh that keeps root and tip keeps the split view and the page
  // (a refresh returns to page 0, so it is shown on page 0); new commits
  // rebuild everything. Back after the reload returns to the page before.
  void refreshAndIdentity() {
    App app;
    const QString root = makeRepo(temp_.filePath("refresh"), 2);
    app.load(root);
    const RootSplit* split = app.split();
    const QWidget* page = split->page();
    app.key(Qt::CTRL | Qt::Key_R);
    // With a report, a running load shows below it: branch, counts, time, then status and "Cancel".
    const QStringList busy = app.root.statusBar()->texts();
    QCOMPARE(busy.size(), 5);
    QCOMPARE(busy.mid(3), QStringList({"Opening repository…", "Cancel"}));
    QTRY_VERIFY_WITH_TIMEOUT(app.s.status().isEmpty(), loadTimeout);
    app.settle();
    QVERIFY(app.split() == split);
    QVERIFY(app.split()->page() == page);
    app.clickSidebar(PageId::ChangeCoupling);

    QVERIFY(writeFile(root + "/more.txt", "more\n"));
    git(root, {"add", "-A"});
    git(root, {"commit", "-q", "-m", "more"});
    app.key(Qt::CTRL | Qt::Key_R);
    QTRY_VERIFY_WITH_TIMEOUT(app.s.status().isEmpty() && app.s.report()->Files.size() == 2, loadTimeout);
    app.settle();
    QVERIFY(app.split() != split);
    QCOMPARE(app.shown(), PageId::Overview);  // a refresh is not automatic
    app.root.goBack();
    QCOMPARE(app.page(), pageIndex(PageId::ChangeCoupling));
  }

  // Refresh on a detached HEAD asks for HEAD, so the store follows it again.
  void refreshOnDetachedHead() {
    App app;
    const QString root = makeRepo(temp_.filePath("detached"), 2);
    git(root, {"checkout", "-q", "--detach", "HEAD~1"});
    app.load(root);
    QCOMPARE(app.s.report()->Branch, "Detached HEAD");
    app.s.followsHead = false;
    app.toolbar()->refresh()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(app.s.status().isEmpty(), loadTimeout);
    QVERIFY(app.s.followsHead);
  }

  void drops_data() {
    QTest::addColumn<QStringList>("items");  // "dir:" folders, "file:" plain files, else URLs
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("loaded");  // the root loaded, "" for none
    QTest::newRow("two folders") << QStringList{"dir:first", "dir:second"} << true << "first";
    QTest::newRow("web link") << QStringList{"https://example.com/repo"} << false << "";
    QTest::newRow("nothing") << QStringList{} << false << "";
  }

  void drops() {
    QFETCH(QStringList, items);
    QFETCH(bool, accepted);
    QFETCH(QString, loaded);
    App app;
    QList<QUrl> urls;
    for (const QString& item : items) {
      if (item.startsWith("dir:")) urls << QUrl::fromLocalFile(makeRepo(temp_.filePath(item.mid(4)), 1));
      else urls << QUrl(item);
    }
    bool taken = false;
    app.drop(urls, &taken);
    QCOMPARE(taken, accepted);
    if (loaded.isEmpty()) {
      QVERIFY(app.s.status().isEmpty());
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.s.report() && app.s.status().isEmpty(), loadTimeout);
    QCOMPARE(QFileInfo(app.s.report()->Root).fileName(), loaded);
  }

  // A plain file dropped on the window ends in the alert with the engine's
  // text; either button clears the error, "Open Repository…" asks for a folder.
  void failedLoadAlert_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("asked");
    QTest::newRow("Dismiss") << "Dismiss" << 0;
    QTest::newRow("Open Repository…") << "Open Repository…" << 1;
  }

  void failedLoadAlert() {
    QFETCH(QString, button);
    QFETCH(int, asked);
    App app;
    QVERIFY(writeFile(temp_.filePath("plain.txt"), "text\n"));
    bool taken = false;
    app.drop({QUrl::fromLocalFile(temp_.filePath("plain.txt"))}, &taken);
    QVERIFY(taken);
    QTRY_VERIFY_WITH_TIMEOUT(!app.s.error().isEmpty(), loadTimeout);
    app.settle();
    QProcess engine;
    engine.start(QStringLiteral(TESSARY_PATH), {"overview", temp_.filePath("plain.txt"), ""});
    engine.waitForFinished(-1);
    const QString message = QString::fromUtf8(engine.readAllStandardError()).trimmed();
    QCOMPARE(app.s.error().trimmed(), message);
    QMessageBox* alert = app.root.alert();
    QVERIFY(alert->isVisible());
    QCOMPARE(alert->windowTitle(), "Vistrel");
    QCOMPARE(alert->text(), app.s.error());
    QStringList buttons;
    for (const QAbstractButton* b : alert->buttons()) buttons << b->text();
    QCOMPARE(buttons, QStringList({"Dismiss", "Open Repository…"}));
    QVERIFY(!app.root.entrance()->showsLoading());  // back to the start page
    for (QAbstractButton* b : alert->buttons())
      if (b->text() == button) b->click();
    QTRY_VERIFY(!alert->isVisible());
    QCOMPARE(app.s.error(), QString());
    QTRY_COMPARE(app.chosen.size(), asked);
  }

  void cancelStopsTheLoad() {
    App app;
    app.s.load(QString());
    app.settle();
    app.root.statusBar()->cancelButton()->click();
    QCOMPARE(app.s.status(), QString());
    QTest::qWait(0);
    app.s.drain();
    app.settle();
    QVERIFY(!app.s.report());
    QVERIFY(app.s.error().isEmpty());
    QVERIFY(!app.root.entrance()->showsLoading());
  }

  void sourceSheet_data() {
    QTest::addColumn<bool>("patch");
    QTest::newRow("source text") << false;
    QTest::newRow("patch") << true;
  }

  void sourceSheet() {
    QFETCH(bool, patch);
    App app;
    app.load(QString());
    const Report r = *app.s.report();
    const File& file = r.Files.first();
    if (patch) app.s.show(QString(), {"show", r.Root, r.Tip});
    else app.s.show(file.Path, {"source", r.Root, file.ID});
    app.settle();
    SourceSheet* sheet = app.root.sourceSheet();
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->title(), patch ? QString("Commit") : file.Path);
    QCOMPARE(sheet->symbolName(), patch ? "square.split.2x1" : "doc.text");
    QCOMPARE(sheet->editorMenu() != nullptr && sheet->editorMenu()->offered(), !patch);
    // The reader that showed "Loading…" shows the answer, with the find text typed meanwhile.
    CodeViewer* viewer = sheet->viewer();
    viewer->setQuery("e");
    QTRY_VERIFY_WITH_TIMEOUT(app.s.detail() != "Loading…", loadTimeout);
    app.settle();
    QCOMPARE(sheet->viewer(), viewer);
    QCOMPARE(viewer->query(), "e");
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->loading(), loadTimeout);
    QCOMPARE(viewer->content(), app.s.detail());
    QCOMPARE(viewer->patch(), patch);
    QCOMPARE(viewer->rows(), codeRows(app.s.detail(), patch, Settings::shared().flag("splitDiff")));
    // The window's search key does not reach through the sheet: it finds in the reader,
    // from the rows and from the sheet's own buttons alike.
    for (QWidget* from : {static_cast<QWidget*>(viewer->rowsView()), static_cast<QWidget*>(sheet->doneButton())}) {
      from->setFocus();
      QTest::keyClick(from, Qt::Key_F, Qt::ControlModifier);
      app.settle();
      QCOMPARE(app.shown(), PageId::Overview);
      QVERIFY(sheet->isVisible());
      QCOMPARE(QApplication::focusWidget(), viewer->findField());
    }
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(app.s.title(), QString());
  }

  // The monitor restarts whenever a part of its key changes.
  void monitorKey() {
    App app;
    QSignalSpy started(&app.root, &Root::monitorStarted);
    app.load(QString());  // a load renews the scan id
    QCOMPARE(started.size(), 1);
    const QString first = started.takeFirst().at(0).toString();
    QCOMPARE(first, QStringList({app.s.scanID().toString(QUuid::WithoutBraces).toUpper(), "true", "false", "0",
                                 "3", ""})
                        .join('-'));
    QComboBox* period = app.toolbar()->period();
    period->setCurrentIndex(2);
    emit period->activated(2);
    QCOMPARE(app.s.days(), 30);
    app.settle();
    Settings::shared().set("liveAdvisor", false);
    app.settle();
    Settings::shared().set("advisorAlerts", true);
    app.settle();
    app.s.setAdvisorSource("notes.md");
    app.settle();
    QCOMPARE(started.size(), 4);
    QVERIFY(started.last().at(0).toString().endsWith("-false-true-30-3-notes.md"));
    app.s.setDays(30);  // same key: the task keeps running
    app.settle();
    QCOMPARE(started.size(), 4);
  }

  void emptyAndShallowRepositories() {
    App app;
    app.load(makeEmpty(temp_.filePath("empty")));
    QVERIFY(app.s.report());
    app.s.setPage(PageId::Hotspots);
    app.settle();
    QCOMPARE(app.header(), "Hotspots");
    QCOMPARE(app.split()->page()->objectName(), "noCommits");
    QVERIFY(texts(app.split()->page()).contains("No commits yet"));

    app.load(makeShallow(temp_.path()));
    QVERIFY(app.split()->header()->showsShallow());
    QVERIFY(!app.split()->header()->showsDemo());
  }

  // The change advisor row counts the suggestions that are not dismissed.
  void advisorBadge() {
    App app;
    app.load(QString());
    const auto badge = [&app] {
      app.settle();
      QListWidget* list = app.sidebar()->list();
      return list->item(app.sidebar()->rowOf(PageId::ChangeAdvisor))->data(Sidebar::badgeRole).toInt();
    };
    QCOMPARE(badge(), 0);
    // The watch loop's first pass over the clean demo ends before the suggestions are set.
    QTRY_VERIFY_WITH_TIMEOUT(app.s.scanDate().isValid() || !app.s.scanFailure().isEmpty(), loadTimeout);
    app.s.setCandidates({Suggestion{"a.txt", "b.txt", 3, 4}, Suggestion{"c.txt", "b.txt", 3, 5}});
    QCOMPARE(badge(), 2);
    app.s.setDismissed({{"a.txt", "Ignored"}});
    QCOMPARE(badge(), 1);
    QListWidget* list = app.sidebar()->list();
    QCOMPARE(list->item(app.sidebar()->rowOf(PageId::Compare))->data(Sidebar::badgeRole).toInt(), 0);
  }

  // The palette's choice waits until the sheet has closed; Escape performs nothing.
  void paletteSheet_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("id");  // "" closes with Escape
    QTest::newRow("escape") << "Hotspots" << "";
    QTest::newRow("page") << "Hotspots" << "page:3";
    QTest::newRow("view source") << "View Source" << "source";
  }

  void paletteSheet() {
    QFETCH(QString, query);
    QFETCH(QString, id);
    App app;
    app.load(QString());
    const File file = app.s.report()->Files.first();
    app.s.setPath(file.Path);
    app.key(Qt::CTRL | Qt::Key_K);
    CommandPalette* palette = app.root.paletteSheet()->palette();
    QVERIFY(palette && palette->isVisible());
    QSignalSpy ranked(palette, &CommandPalette::ranked);
    palette->setQuery(query);
    QTRY_VERIFY_WITH_TIMEOUT(!palette->busy(), loadTimeout);
    bool sheetWhilePalette = false;
    connect(&app.s, &Store::titleChanged, palette, [&] { sheetWhilePalette |= palette->isVisible(); });
    if (id.isEmpty()) {
      QTest::keyClick(palette, Qt::Key_Escape);
    } else {
      const Choices& results = palette->results();
      const auto found = std::find_if(results.begin(), results.end(), [&](const Choice& c) { return c.id == id; });
      QVERIFY(found != results.end());
      palette->choose(*found);
    }
    QTRY_VERIFY(!app.s.paletteOpen());
    app.settle();
    QVERIFY(!app.root.paletteSheet()->pending());
    QCOMPARE(app.s.page(), id == "page:3" ? 3 : 0);
    QCOMPARE(app.root.history().back(), id == "page:3" ? QList<int>{0} : QList<int>{});
    QCOMPARE(app.s.title(), id == "source" ? file.Path : QString());
    QVERIFY(!sheetWhilePalette);
    QCOMPARE(app.root.sourceSheet()->isVisible(), id == "source");
  }

  // No key is claimed twice in the window, and Tab reaches every toolbar item.
  void keyboard() {
    App app;
    app.load(QString());
    QMap<QKeySequence, QString> claimed;
    for (const QAction* action : app.tessary.window().findChildren<QAction*>()) {
      for (const QKeySequence& keys : action->shortcuts()) {
        QVERIFY2(!claimed.contains(keys), qPrintable(keys.toString() + ": " + claimed.value(keys) + ", " +
                                                      action->text()));
        claimed.insert(keys, action->text());
      }
    }
    for (QWidget* item : app.toolbar()->findChildren<QWidget*>())
      if (qobject_cast<QAbstractButton*>(item) || qobject_cast<QComboBox*>(item))
        if (item->isVisibleTo(app.toolbar())) QVERIFY(item->focusPolicy() & Qt::TabFocus);
  }

  void inspectorAndToolbarMenus() {
    App app;
    app.load(QString());
    QVERIFY(app.split()->inspector()->isVisibleTo(app.split()));  // shown when nothing is stored
    app.toolbar()->inspector()->trigger();
    app.settle();
    QVERIFY(!app.split()->inspector()->isVisibleTo(app.split()));
    QVERIFY(!Settings::shared().flag("showInspector"));
    QStringList periods;
    for (int i = 0; i < app.toolbar()->period()->count(); ++i) periods << app.toolbar()->period()->itemText(i);
    QCOMPARE(periods, QStringList({"All time", "Last 7 days", "Last 30 days", "Last 90 days", "Last 365 days"}));
    QCOMPARE(app.toolbar()->branch()->text(), app.s.report()->Branch);
    QStringList folder;
    for (const QAction* action : app.toolbar()->folder()->menu()->actions()) folder << action->text();
    QCOMPARE(folder, QStringList({"Open Repository…", QFileInfo(app.s.report()->Root).fileName()}));
    app.toolbar()->commandPalette()->trigger();
    QVERIFY(app.s.paletteOpen());
  }
};

QTEST_MAIN(RootTest)
#include "root_test.moc"
