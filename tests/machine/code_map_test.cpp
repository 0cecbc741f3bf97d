// The code map page over small hand-made reports and over the demo: the
// breadcrumb, hit test, clicks, folders, gestures and their clamp, the layout
// memo, hover, the drawing mode, the legend and the owner-map request.

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QPushButton>
#include <QVariantAnimation>

#include <memory>

#include "core/index.h"
#include "core/runner.h"
#include "core/store.h"
#include "machine/code_map.h"
#include "machine/code_map_area.h"
#include "machine/code_map_legend.h"

namespace {

// Puts small file lists into a Store, builds a CodeMap page on it and works the page's CodeMapArea
// by mouse, wheel and pinch, then checks what arrives in the store, breadcrumb, footer and legend.
// open() starts nearly every test: give() sets index and report, the page is built from that
// report, and events run so that the area has its size before tiles are asked for. Tests write
// down no tile positions; they look a tile up by path in the current layout and aim at its
// rectangle. The last test loads the demo into a store of its own instead.
File file(const QString& path, qint64 lines, const QString& id = QStringLiteral("0")) {
  return File{path, id, lines * 10, lines};
}

// Of 1500 lines src holds 900, 600 of them in src/app; README.md has 500 and docs 100. That gives
// nested folders, a file at the root and tiles large enough to aim at.
const QList<File> sample{file("src/app/main.cpp", 400), file("src/app/util.cpp", 200), file("src/lib.cpp", 300),
                         file("README.md", 500), file("docs/guide.md", 100)};

// The index is built from the same report and set first, so it is in place when setReport() is
// called. Tip is the same for any list of files.
void give(Store& s, const QList<File>& files) {
  Report r;
  r.Files = files;
  r.Tip = QStringLiteral("tip");
  s.setIndex(std::make_shared<const Index>(r));
  s.setReport(r);
}

// Searches the layout with its present pan and zoom, so the rectangle can be clicked as it is. A
// merged tile has an empty path, and an empty QString finds the first one. The result is a copy:
// after a zoom or a change of files it still holds the old rectangle.
std::optional<Tile> tileNamed(CodeMapArea* area, const QString& path) {
  for (const Tile& t : area->tiles(area->layoutRect()))
    if (t.path == path) return t;
  return std::nullopt;
}

QList<File> numbered(int count, qint64 lines = 10) {
  QList<File> files;
  // Padding to four digits makes order by name and order by number agree, as f0002 comes before
  // f0010.
  for (int i = 0; i < count; ++i) files << file(QStringLiteral("f%1").arg(i, 4, 10, QChar('0')), lines);
  return files;
}

// Three large files and 200 of one line, which merge into one visible tile.
QList<File> withSmallOnes() {
  // Each small file is one line of 30,200. Its share of a 900 by 700 page is under 21 square
  // points, while x, y and z take about a third each.
  QList<File> files = numbered(200, 1);
  for (const char* name : {"x", "y", "z"}) files << file(QString::fromLatin1(name), 10000);
  return files;
}

}  // namespace

class CodeMapTest : public QObject {
  Q_OBJECT

  Store s_;
  // Declared after s_, the store it is built on, so that it is destroyed first.
  std::unique_ptr<CodeMap> map_;

  // The returned area belongs to map_, so it is gone after cleanup() or another open().
  CodeMapArea* open(const QList<File>& files) {
    give(s_, files);
    map_ = std::make_unique<CodeMap>(s_, *s_.report());
    map_->resize(900, 700);
    map_->show();
    QApplication::processEvents();
    return map_->area();
  }

 private slots:
  // The store lives through all tests, so a path selected in one would otherwise be the selection
  // the next one starts with.
  void init() { s_.setPath(QString()); }
  void cleanup() { map_.reset(); }

  void breadcrumb_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("root") << QString() << QStringList{"Repository"};
    QTest::newRow("one level") << "src/" << QStringList{"Repository", "src/"};
    QTest::newRow("two levels") << "src/app/" << QStringList{"Repository", "src/", "src/app/"};
  }
  void breadcrumb() {
    QFETCH(QString, prefix);
    QFETCH(QStringList, items);
    QCOMPARE(CodeMap::crumbs(prefix), items);
  }

  // The menu lists the levels; an item enters its folder and fits the map.
  void breadcrumbMenu() {
    CodeMapArea* area = open(sample);
    QCOMPARE(map_->breadcrumb()->text(), "Repository");
    area->setPrefix("src/app/");
    QCOMPARE(map_->breadcrumb()->text(), "src/app/");
    QStringList titles;
    for (QAction* a : map_->breadcrumb()->menu()->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"Repository", "src/", "src/app/"}));
    // Zooming in first gives the check for 1.0 below its meaning: without it the zoom would be 1.0
    // whether or not the menu item fits the map.
    area->pinchTo(3);
    area->endPinch();
    map_->breadcrumb()->menu()->actions().at(1)->trigger();
    QCOMPARE(area->prefix(), "src/");
    QCOMPARE(area->zoom(), 1.0);
    map_->breadcrumb()->menu()->actions().at(0)->trigger();
    QCOMPARE(area->prefix(), "");
    QCOMPARE(map_->breadcrumb()->text(), "Repository");
  }

  // A folder named with an ampersand reads as it is in the breadcrumb and its
  // menu, with no keyboard mnemonic made of it, and its item enters it.
  void breadcrumbAmpersand() {
    CodeMapArea* area = open(sample);
    // The sample has no such folder; the breadcrumb takes its levels from the text of the prefix
    // alone.
    area->setPrefix("R&D/x/");
    // A single ampersand in a button or menu text makes the next letter a shortcut, here Alt+D,
    // and is not shown. mnemonic() returns an empty sequence when the text has no such letter.
    QCOMPARE(QKeySequence::mnemonic(map_->breadcrumb()->text()), QKeySequence());
    const QList<QAction*> items = map_->breadcrumb()->menu()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(QKeySequence::mnemonic(items.at(1)->text()), QKeySequence());
    // iconText() defaults to the action's text without its mnemonic marks, with a doubled
    // ampersand read as one, so it gives the name as the user sees it.
    QCOMPARE(items.at(1)->iconText(), "R&D/");
    items.at(1)->trigger();
    QCOMPARE(area->prefix(), "R&D/");
  }

  // Clicks select the innermost tile: a folder with "/", a file as it is.
  void clickSelects() {
    CodeMapArea* area = open(sample);
    const Tile main = *tileNamed(area, "src/app/main.cpp");
    QTest::mouseClick(area, Qt::LeftButton, {}, main.rect.center().toPoint());
    QCOMPARE(s_.path(), "src/app/main.cpp");
    QVERIFY(s_.inspector());
    const Tile src = *tileNamed(area, "src");
    // The centre of src is covered by the tiles inside it. A point 4 right of and 8 below its
    // corner is still on the folder itself.
    QTest::mouseClick(area, Qt::LeftButton, {}, (src.rect.topLeft() + QPointF(4, 8)).toPoint());
    QCOMPARE(s_.path(), "src/");
    // The tile's path is "src" and the store's is "src/", so selected() has to allow for the
    // slash.
    QVERIFY(area->selected(src));
    QVERIFY(!area->selected(main));
    QCOMPARE(area->tileAt(main.rect.center())->path, main.path);
    QVERIFY(!area->tileAt(QPointF(-5, -5)));
  }

  // A merged tile is never selected and a click on it changes nothing.
  void mergedTile() {
    CodeMapArea* area = open(withSmallOnes());
    const std::optional<Tile> merged = tileNamed(area, QString());
    QVERIFY(merged);
    QCOMPARE(merged->name, "+ 200 more");
    // With a path already set, a click that wrongly selected the merged tile would show, because
    // it would put that tile's empty path in the store.
    s_.setPath("docs/guide.md");
    QTest::mouseClick(area, Qt::LeftButton, {}, merged->rect.center().toPoint());
    QCOMPARE(s_.path(), "docs/guide.md");
    s_.setPath(QString());
    // No selection is an empty path as well, so comparing the two paths alone would call this tile
    // selected.
    QVERIFY(!area->selected(*merged));
    // Hovering it shows its empty path.
    QTest::mouseMove(area, merged->rect.center().toPoint());
    QVERIFY(area->hover());
    QCOMPARE(map_->footer()->text(), "");
  }

  void doubleClickEntersFolder() {
    CodeMapArea* area = open(sample);
    // A file at the top level has no folder to enter, so the prefix stays empty.
    const Tile readme = *tileNamed(area, "README.md");
    QTest::mouseDClick(area, Qt::LeftButton, {}, readme.rect.center().toPoint());
    QCOMPARE(area->prefix(), "");
    area->pinchTo(2);
    area->endPinch();
    // Looked up after the pinch, which has moved the tiles. The double-click goes straight to the
    // file's own folder, src/app/, without a stop at src/.
    const Tile util = *tileNamed(area, "src/app/util.cpp");
    QTest::mouseDClick(area, Qt::LeftButton, {}, util.rect.center().toPoint());
    QCOMPARE(area->prefix(), "src/app/");
    QCOMPARE(area->zoom(), 1.0);
    QVERIFY(!area->hover());
    for (const Tile& t : area->tiles(area->layoutRect())) QVERIFY(t.path.startsWith("src/app/"));
  }

  void pinchClamp_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("magnification");
    QTest::addColumn<double>("zoom");
    // The zoom at the start is multiplied by the gesture's factor: 1 by 0.5 is 0.5 and ends at 1,
    // 2 by 1.5 is 3 and stays, 10 by 4 is 40 and ends at 30.
    QTest::newRow("below 1") << 1.0 << 0.5 << 1.0;
    QTest::newRow("inside") << 2.0 << 1.5 << 3.0;
    QTest::newRow("above 30") << 10.0 << 4.0 << 30.0;
  }
  void pinchClamp() {
    QFETCH(double, start);
    QFETCH(double, magnification);
    QFETCH(double, zoom);
    CodeMapArea* area = open(sample);
    // A finished pinch from zoom 1 sets the start value for the one under test.
    area->pinchTo(start);
    area->endPinch();
    area->pinchTo(magnification);
    // Unclamped while the gesture lasts, about the centre.
    const QRectF during = area->layoutRect();
    QCOMPARE(during.width(), area->width() * start * magnification);
    QCOMPARE(during.center(), QRectF(area->rect()).center());
    area->endPinch();
    QCOMPARE(area->zoom(), zoom);
    area->fit();
    QCOMPARE(area->zoom(), 1.0);
  }

  void ctrlWheelZooms() {
    CodeMapArea* area = open(sample);
    // One wheel notch is 120 units and zooms by 1.2. The event after it turns ten notches back,
    // far past the lower limit, and ends at 1.
    QWheelEvent in(QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &in);
    QCOMPARE(area->zoom(), 1.2);
    QWheelEvent out(QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)), {}, {0, -1200}, Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &out);
    QCOMPARE(area->zoom(), 1.0);
  }

  // A drag starts after 10 points and adds its translation to the pan.
  void dragPans() {
    CodeMapArea* area = open(sample);
    const Tile readme = *tileNamed(area, "README.md");
    const QPoint start = readme.rect.center().toPoint();
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    // Six points are below the threshold, so the map has not moved yet.
    QTest::mouseMove(area, start + QPoint(6, 0));
    QCOMPARE(area->layoutRect().topLeft(), QPointF(0, 0));
    QTest::mouseMove(area, start + QPoint(30, -20));
    // The translation counts from the press, not from the point where the drag began: 30 to the
    // right, with the first 6 included.
    QCOMPARE(area->layoutRect().topLeft(), QPointF(30, -20));
    QTest::mouseRelease(area, Qt::LeftButton, {}, start + QPoint(30, -20));
    // While the button is down only layoutRect() is checked; after the release the same offset has
    // to be in pan().
    QCOMPARE(area->pan(), QSizeF(30, -20));
    QCOMPARE(s_.path(), "");  // a drag is no click
    map_->fit();
    QCOMPARE(area->pan(), QSizeF(0, 0));
  }

  // Hover, selection and new marks are answered from the kept layout; files
  // that change under the same revision keep the earlier tiles.
  void memo() {
    CodeMapArea* area = open(sample);
    const QRectF box = area->layoutRect();
    const QList<Tile> first = area->tiles(box);
    // layouts() counts the layouts computed so far, so an unchanged number means the kept one
    // answered.
    const int layouts = area->layouts();
    QTest::mouseMove(area, first.last().rect.center().toPoint());
    s_.setPath("README.md");
    area->grab();
    QCOMPARE(area->layouts(), layouts);
    // The revision is empty, as it is for the page itself, so the three new files do not replace
    // the kept tiles yet.
    area->setSnapshot(numbered(3), TreeDelta(), QString());
    QCOMPARE(area->tiles(box).size(), first.size());
    QCOMPARE(area->layouts(), layouts);
    // A new rectangle lays the new files out.
    QCOMPARE(area->tiles(box.adjusted(0, 0, -1, 0)).size(), 3);
    map_->colorPicker()->setCurrentIndex(2);
    area->tiles(box.adjusted(0, 0, -1, 0));
    // One layout came from the narrower rectangle and one from the new colour mode, though the
    // rectangle stayed the same. Unlike hover and selection, the colour mode is not answered from
    // the kept layout.
    QCOMPARE(area->layouts(), layouts + 2);
  }

  void hover() {
    CodeMapArea* area = open(sample);
    const QString hint = "Double-click a folder  \u00b7  Pinch to zoom  \u00b7  Drag to pan";
    QCOMPARE(map_->footer()->text(), hint);
    QCOMPARE(area->toolTip(), "Double-click a folder to explore");
    const Tile lib = *tileNamed(area, "src/lib.cpp");
    QSignalSpy changes(area, &CodeMapArea::hoverChanged);
    QTest::mouseMove(area, lib.rect.center().toPoint());
    QCOMPARE(area->hover()->path, "src/lib.cpp");
    QCOMPARE(map_->footer()->text(), "src/lib.cpp");
    QCOMPARE(area->toolTip(), "src/lib.cpp");
    QVERIFY(area->hovered(lib));
    QTest::mouseMove(area, lib.rect.center().toPoint() + QPoint(2, 2));
    // The second move stays inside the same tile, so there is no second signal: hoverChanged
    // reports another tile, not each mouse move.
    QCOMPARE(changes.size(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    QVERIFY(!area->hover());
    QCOMPARE(map_->footer()->text(), hint);
    // Fit and a new revision clear it too.
    QTest::mouseMove(area, lib.rect.center().toPoint());
    map_->fit();
    QVERIFY(!area->hover());
    QTest::mouseMove(area, lib.rect.center().toPoint());
    map_->setSnapshot(sample, TreeDelta(), "abc");
    QVERIFY(!area->hover());
  }

  void drawingMode_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("revision");
    QTest::addColumn<bool>("perTile");
    // A tile is drawn by itself only with a revision and fewer than 500 files. Five files without
    // a revision go to the canvas, and so do 500 with one.
    QTest::newRow("the page, few files") << 5 << QString() << false;
    QTest::newRow("499 files of a snapshot") << 499 << "abc" << true;
    QTest::newRow("500 files of a snapshot") << 500 << "abc" << false;
  }
  void drawingMode() {
    QFETCH(int, files);
    QFETCH(QString, revision);
    QFETCH(bool, perTile);
    CodeMapArea* area = open({});
    // At this size each of 500 files has about 32,000 square points, so none are merged. A merged
    // tile would turn per-tile drawing off, as mergedTileDrawsTheCanvas() shows, and hide the
    // effect of the count.
    area->resize(4000, 4000);
    map_->setSnapshot(numbered(files), TreeDelta(), revision);
    QCOMPARE(area->drawsPerTile(), perTile);
  }

  void mergedTileDrawsTheCanvas() {
    CodeMapArea* area = open({});
    map_->setSnapshot(withSmallOnes(), TreeDelta(), "abc");
    QVERIFY(tileNamed(area, QString()));
    // There are 203 files with a revision, well under 500, so it is the merged tile that decides
    // here.
    QVERIFY(!area->drawsPerTile());
  }

  // Tiles matched by path move; a change midway starts from what is drawn.
  void snapshotAnimates() {
    CodeMapArea* area = open({});
    map_->setSnapshot({file("a", 100), file("b", 100)}, TreeDelta(), "one");
    const QRectF a0 = tileNamed(area, "a")->rect;
    TreeDelta delta;
    delta.modified = {"a"};
    // File a grows from half of the lines to three quarters, over 0.4 seconds.
    map_->setSnapshot({file("a", 300), file("b", 100)}, delta, "two", 0.4);
    QVERIFY(area->motion()->state() == QAbstractAnimation::Running);
    const QRectF a1 = tileNamed(area, "a")->rect;
    // Sets the animation's clock by hand instead of waiting: 200 of 400 milliseconds is halfway.
    area->motion()->setCurrentTime(200);
    const QRectF mid = area->drawnFrames().at(0).tile.rect;
    // Asks only for a width strictly between start and end, so the test holds for any easing curve
    // that stays between them.
    QVERIFY(mid.width() > std::min(a0.width(), a1.width()) && mid.width() < std::max(a0.width(), a1.width()));
    map_->setSnapshot({file("a", 300), file("b", 100), file("c", 100)}, TreeDelta(), "three", 0.4);
    area->motion()->setCurrentTime(0);
    // At time 0 the new motion has to draw the tile where the interrupted one left it; starting
    // from a1 would make it jump.
    QCOMPARE(area->drawnFrames().at(0).tile.rect, mid);
    area->motion()->setCurrentTime(400);
    for (const TileFrame& f : area->drawnFrames()) QCOMPARE(f.opacity, 1.0);
    // No animation without a duration, or once the canvas draws.
    map_->setSnapshot(numbered(600), TreeDelta(), "four", 0.4);
    QVERIFY(area->motion()->state() != QAbstractAnimation::Running);
  }

  void legendByMode() {
    open(sample);
    QVERIFY(map_->legend()->showsScale());
    map_->colorPicker()->setCurrentIndex(4);
    QVERIFY(!map_->legend()->showsScale());
    QCOMPARE(map_->legend()->text(), "");
    map_->colorPicker()->setCurrentIndex(5);
    QCOMPARE(map_->legend()->text(), "Hover for owner");
    s_.setPath("README.md");
    QApplication::processEvents();
    // The hand-made report names no owners, so a selected file reads as unknown. A folder has no
    // single owner to name and brings back the hover text.
    QCOMPARE(map_->legend()->text(), "Shared or unknown");
    s_.setPath("src/");
    QApplication::processEvents();
    QCOMPARE(map_->legend()->text(), "Hover for owner");
  }

  // The demo's owners; the ownership page's request colours by owner once.
  void ownersOfTheDemo() {
    setEnginePath(QStringLiteral(TESSARY_PATH));
    Store s;
    s.load(QString());
    // Loading runs in the background, so the test waits for report, index and an empty status
    // together.
    QTRY_VERIFY_WITH_TIMEOUT(s.report() && s.index() && s.status().isEmpty(), 60000);
    // The request has to be set before the page is built. The page answers it by starting in mode
    // 5 and clears the flag, so it works once.
    s.ownerMap = true;
    auto map = std::make_unique<CodeMap>(s, *s.report());
    map->resize(1000, 700);
    map->show();
    QApplication::processEvents();
    QCOMPARE(map->colorPicker()->currentIndex(), 5);
    QVERIFY(!s.ownerMap);
    struct Case {
      QString path;
      QString legend;
    };
    for (const Case& c : QList<Case>{{"Sources/Duzez.swift", "Mara Lind <dev0@duzez.example>"},
                                     {"docs/Guide.md", "Shared or unknown"},
                                     {"docs/", "Hover for owner"}}) {
      s.select(c.path);
      QApplication::processEvents();
      QCOMPARE(map->legend()->text(), c.legend);
    }
    // Hovering a folder describes it, not the selection.
    const std::optional<Tile> web = tileNamed(map->area(), "web");
    QVERIFY(web);
    QTest::mouseMove(map->area(), (web->rect.topLeft() + QPointF(4, 8)).toPoint());
    QCOMPARE(map->legend()->text(), "Hover for owner");
    // The new page is built before the old one is destroyed. With the flag already cleared it
    // starts in mode 0.
    map = std::make_unique<CodeMap>(s, *s.report());
    map->show();
    QApplication::processEvents();
    QCOMPARE(map->colorPicker()->currentIndex(), 0);
  }
};

QTEST_MAIN(CodeMapTest)
#include "code_map_test.moc"
