// The dependency graph page over the demo repository: the count line, the
// module it starts on, the canvas of a module in a cycle, choosing and going
// back, the modes, search, the Cycles menu, its buttons, and the states of a
// repository without modules and of a failing graph request.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "architecture/dependencies_model.h"
#include "architecture/dependencies_page.h"
#include "architecture/dependency_canvas.h"
#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/unavailable_view.h"
#include "page_support.h"
#include "support/demo_store.h"
#include "support/git_repo.h"
#include "support/pinned.h"
#include "support/shown_texts.h"

namespace {

// Being at namespace scope, this object is constructed before main runs, so it exists before
// QTEST_MAIN creates the application.
const Pinned pinned("UTC", "en_US.UTF-8");

}  // namespace

// The slots share one demo Store, loaded once, and build a fresh page on it. The page reads and
// writes the store's path, so the store carries state from one slot to the next. The last two
// slots use a Store of their own, because they need a repository other than the demo.
class DependenciesTest : public QObject {
  Q_OBJECT

  Store s_;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }
  // Qt Test calls this before each test function and each data row. With the path cleared, a new
  // page picks its own starting module; without this it would open on the module the previous slot
  // left behind.
  void init() { s_.setPath(QString()); }

  void startsOnAModuleOfACycle() {
    Dependencies page(s_, *s_.report());
    page.resize(1000, 800);
    page.show();
    QVERIFY(settle(page));
    QCOMPARE(s_.path(), QStringLiteral("web/store.ts"));
    QCOMPARE(page.selectedModule(), QStringLiteral("web/store.ts"));
    const QStringList texts = shownTexts(&page);
    QVERIFY(texts.contains(QStringLiteral("8 nodes  ·  5 local imports  ·  0 external or unresolved  ·  0 skipped")));
    QVERIFY(texts.contains(QStringLiteral("Cycles · 1")));
    QVERIFY(texts.contains(QStringLiteral("Cycle 1")));
    QVERIFY(texts.contains(QStringLiteral("Files · 1")));
    // Polled rather than compared once, because the impact count may still be missing when the
    // page has settled.
    QTRY_VERIFY(shownTexts(&page).contains(QStringLiteral("Impact · 2")));
    // The module the page picks by itself is not a step the user took, so it leaves nothing to go
    // back to.
    QVERIFY(page.trail().isEmpty());

    DependencyCanvas* canvas = page.canvas();
    // One importer and one import still give the smallest height, the same 186 that canvasGeometry
    // expects for a module with no peers.
    QCOMPARE(canvas->areaHeight(), 186);
    const QColor orange = systemColor(SystemColor::Orange, false);
    QCOMPARE(canvas->linkColor(QStringLiteral("web/view.ts")), orange);
    // The first argument picks the side: true is the importers, false the imports. In a cycle of
    // two, web/view.ts both imports web/store.ts and is imported by it, so the same peer is found
    // on both sides.
    QCOMPARE(canvas->peerAt(canvas->linkEnd(true, 0)), QStringLiteral("web/view.ts"));
    QCOMPARE(canvas->peerAt(canvas->peerRect(false, 0).center()), QStringLiteral("web/view.ts"));

    // Hovering one copy lights both; the click chooses it and puts the file on the trail.
    QTest::mouseMove(canvas, canvas->peerRect(true, 0).center().toPoint());
    // Focus is held as a module name, not as a side and index, which is why pointing at the
    // importer copy also covers the import copy.
    QCOMPARE(canvas->focus(), QStringLiteral("web/view.ts"));
    QVERIFY(shownTexts(&page).contains(QStringLiteral("web/view.ts")));
    // The link of the focused module is drawn 4.0 wide; canvasGeometry expects 1.5 for a link
    // without focus.
    QCOMPARE(canvas->linkWidth(QStringLiteral("web/view.ts")), 4.0);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->peerRect(false, 0).center().toPoint());
    QCOMPARE(s_.path(), QStringLiteral("web/view.ts"));
    // The trail records the module that was left, not the one that was chosen.
    QCOMPARE(page.trail(), QStringList{"web/store.ts"});
    page.back();
    QCOMPARE(s_.path(), QStringLiteral("web/store.ts"));
    // Going back takes the entry off the trail and does not add web/view.ts in its place.
    QVERIFY(page.trail().isEmpty());
  }

  void aModuleWithoutImporters() {
    // Set before the page is built: a path that names a module is kept, and the page does not move
    // to a module of a cycle.
    s_.setPath(QStringLiteral("api/server.go"));
    Dependencies page(s_, *s_.report());
    page.resize(1000, 800);
    page.show();
    QVERIFY(settle(page));
    QCOMPARE(s_.path(), QStringLiteral("api/server.go"));
    DependencyCanvas* canvas = page.canvas();
    QCOMPARE(canvas->peerAt(canvas->peerRect(false, 0).center()), QStringLiteral("core/"));
    // linkEnd still returns a point for a side without peers, but peerAt finds no module there and
    // gives a null string.
    QCOMPARE(canvas->peerAt(canvas->linkEnd(true, 0)), QString());
    // Mode 1 shows the impact list, where an empty result is replaced by a sentence. Mode 2 must
    // not show that sentence, so the text belongs to the mode and not to the module.
    page.setMode(1);
    QTRY_VERIFY(shownTexts(&page).contains(QStringLiteral("No local importers found.")));
    QVERIFY(shownTexts(&page).contains(QStringLiteral("Impact · 0")));
    QVERIFY(page.impact().isEmpty());
    page.setMode(2);
    QVERIFY(!shownTexts(&page).contains(QStringLiteral("No local importers found.")));
  }

  void search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("upper case finds lower-case paths") << "TOOLS" << QStringList{"tools/data.py", "tools/report.py"};
    QTest::newRow("a folder") << "api/" << QStringList{"api/"};
  }
  void search() {
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    Dependencies page(s_, *s_.report());
    page.show();
    QVERIFY(settle(page));
    // Setting the text filters the list within the call, so nodes() can be compared right away.
    // The comparison also fixes the order of the keys.
    page.findChild<QLineEdit*>()->setText(text);
    QCOMPARE(page.nodes()->keys(), keys);
    // Choosing from the list clears the search and returns to the module view.
    page.select(keys.first());
    QVERIFY(page.findChild<QLineEdit*>()->text().isEmpty());
    QCOMPARE(page.selectedModule(), keys.first());
    // init cleared the path, so the page had started on web/store.ts, and that is the module
    // select() leaves behind.
    QCOMPARE(page.trail(), QStringList{"web/store.ts"});
  }

  void cyclesMenuAndButtons() {
    Dependencies page(s_, *s_.report());
    page.show();
    QVERIFY(settle(page));
    QStringList titles;
    for (const QAction* action : page.cyclesMenu()->menu()->actions()) titles.append(action->text());
    // The menu has an entry per member of a cycle, not per cycle. Both entries carry #1 because
    // the two files belong to the same cycle.
    QCOMPARE(titles, QStringList({"#1  web/store.ts", "#1  web/view.ts"}));
    page.cyclesMenu()->menu()->actions().last()->trigger();
    QCOMPARE(s_.path(), QStringLiteral("web/view.ts"));
    page.openSource();
    QCOMPARE(s_.title(), QStringLiteral("web/view.ts"));
    // The detail requested by openSource is awaited before the title is cleared, so the load does
    // not run on into the following steps. Clearing the title leaves the shared store without an
    // open file for later slots.
    QVERIFY(waitForDetail(s_));
    s_.setTitle(QString());
    page.openCoupling();
    // The cast gives both sides of QCOMPARE the same type, which the macro needs.
    QCOMPARE(s_.page(), qint64(pageIndex(PageId::ChangeCoupling)));
    QCOMPARE(s_.path(), QStringLiteral("web/view.ts"));
  }

  void canvasGeometry_data() {
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("imports");
    QTest::addColumn<int>("height");
    // The heights fit 62 for each peer on the longer side, with room for at least three: 3 × 62 =
    // 186 for none or one, and 7 × 62 = 434 for seven importers.
    QTest::newRow("alone") << 0 << 0 << 186;
    QTest::newRow("one importer") << 1 << 0 << 186;
    QTest::newRow("seven and two") << 7 << 2 << 434;
  }
  void canvasGeometry() {
    QFETCH(int, users);
    QFETCH(int, imports);
    QFETCH(int, height);
    auto graph = std::make_shared<ModuleGraph>();
    ModuleNode& centre = graph->Nodes["c"];
    centre.Files = {"c.go"};
    centre.Cycle = 2;
    for (int i = 0; i < users; ++i) centre.Users.append(QStringLiteral("u%1").arg(i));
    for (int i = 0; i < imports; ++i) centre.Imports.append(QStringLiteral("i%1").arg(i));
    // i0 shares cycle 2 with the centre while i1 is in cycle 1. Being in some cycle is therefore
    // not enough for an orange link; it must be the centre's own. The u… importers get no node at
    // all, so the canvas also has to cope with peers missing from the graph.
    graph->Nodes["i0"] = ModuleNode{{"i0.go"}, {}, {"c"}, 2};
    graph->Nodes["i1"] = ModuleNode{{"i1.go"}, {}, {"c"}, 1};
    DependencyCanvas canvas;
    // The width of 624 leaves 600 between margins of 12, which keeps the expected positions
    // simple. The height of 10 has no effect on areaHeight, which follows from the peers.
    canvas.resize(624, 10);
    canvas.setModule("c", graph);
    QCOMPARE(canvas.areaHeight(), height);
    const QPointF middle = canvas.centre();
    // The importers' links end at 16 % of the inner width: 12 + 600 × 0.16 = 108. A single peer
    // lies level with the centre.
    if (users == 1) QCOMPARE(canvas.linkEnd(true, 0), QPointF(12 + 600 * 0.16, middle.y()));
    if (imports == 2) {
      // Two peers are spread evenly around the middle, 62 apart, so they lie 31 above and 31 below
      // it.
      QCOMPARE(canvas.linkEnd(false, 0).y(), middle.y() - 31);
      QCOMPARE(canvas.linkEnd(false, 1).y(), middle.y() + 31);
      QCOMPARE(canvas.linkColor("i0"), systemColor(SystemColor::Orange, false));
      QCOMPARE(canvas.linkColor("i1"), Color::iris());
    }
    QCOMPARE(canvas.linkWidth("i0"), 1.5);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // Grabbing makes the widget paint, so the drawing code runs for each data row as well as the
    // geometry.
    QVERIFY(!canvas.grab().isNull());
  }

  void aRepositoryWithoutModules() {
    QTemporaryDir dir;
    const QString root = makeRepo(dir.path() + QStringLiteral("/plain"), 2);
    Store s;
    s.load(root);
    // Loading is asynchronous. The report alone is not enough: the status must be empty too before
    // the page is built on it.
    QVERIFY(QTest::qWaitFor([&] { return s.report() && s.status().isEmpty(); }, 60000));
    Dependencies page(s, *s.report());
    page.show();
    QVERIFY(settle(page));
    const auto* empty = page.findChild<UnavailableView*>();
    QVERIFY(empty->isVisibleTo(&page));
    QCOMPARE(empty->title(), QStringLiteral("No supported modules"));
    // With no modules there is nothing to search, so the field is hidden and the message takes
    // over the page.
    QVERIFY(!page.findChild<QLineEdit*>()->isVisibleTo(&page));
    page.resize(900, 500);
    QVERIFY(shootLightAndDark(page, QStringLiteral("dependencies-no-modules")));
  }

  void aFailingGraphRequestShowsItsText() {
    Store bare;
    const Report elsewhere = unreachableReport();
    Dependencies page(bare, elsewhere);
    page.show();
    // A page settles on failure as well as on success, so this waits for an end of the request and
    // the next checks tell which one it was.
    QVERIFY(settle(page));
    QVERIFY(!page.graph());
    QVERIFY(!page.failure().isEmpty());
    QVERIFY(shownTexts(&page).contains(page.failure()));
  }
};

QTEST_MAIN(DependenciesTest)
#include "dependencies_test.moc"
