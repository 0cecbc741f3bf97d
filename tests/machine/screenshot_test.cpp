// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QComboBox>
#include <QPointer>

#include <QTreeView>
#include <QVariantAnimation>

#include "analysis/inspector.h"
#include "core/runner.h"
#include "machine/code_map.h"
#include "machine/code_map_area.h"
#include "machine/machine.h"
#include "machine/snapshot_panes.h"
#include "machine/snapshot_tree_model.h"
#include "support/page_shots.h"

namespace {

CodeMapArea* mapArea(Page& page) { return page.findChild<CodeMapArea*>(); }

// The map as the page starts: the rows share one page per appearance.
CodeMap& fresh(Page& page, Store& s) {
  auto& map = static_cast<CodeMap&>(page);
  map.sizePicker()->setCurrentIndex(0);
  map.colorPicker()->setCurrentIndex(0);
  mapArea(page)->setPrefix(QString());
  s.setPath(QString());
  return map;
}

// Moves the pointer over the middle of a tile of the code map.
void hoverTile(Page& page, const QString& path) {
  CodeMapArea* area = mapArea(page);
  for (const Tile& t : area->tiles(area->layoutRect()))
    if (t.path == path) {
      // A move to where the pointer already is delivers nothing: come from aside.
      QTest::mouseMove(area, t.rect.center().toPoint() + QPoint(3, 3));
      QTest::mouseMove(area, t.rect.center().toPoint());
    }
}

// 3,000 files in 30 folders of 100, their sizes falling steeply, so every
// folder ends in a merged tile.
QList<File> manyFiles() {
  QList<File> files;
  for (int folder = 0; folder < 30; ++folder)
    for (int k = 0; k < 100; ++k) {
      const qint64 lines = 40000 / ((k + 1) * (k + 1)) + folder * 3 + 1;
      files << File{QStringLiteral("pkg%1/file%2.go").arg(folder, 2, 10, QChar('0')).arg(k, 3, 10, QChar('0')),
                    QStringLiteral("0"), lines * 30, lines};
    }
  return files;
}

// Waits until the snapshot at the position is displayed and its preview came.
Machine& settle(Machine& m) {
  QTest::qWait(0);
  if (!QTest::qWaitFor([&] { return m.isSettled() && m.loaded() == m.hash(); }, 60000))
    qWarning("the time machine did not settle");
  // The shot shows where a snapshot change ends.
  if (m.map() && m.map()->area()->motion()->state() == QAbstractAnimation::Running)
    m.map()->area()->motion()->setCurrentTime(m.map()->area()->motion()->duration());
  return m;
}

// The time machine in a mode at a position with a selected path, settled.
Machine& machineAt(Page& page, Store& s, int mode, qint64 step, const QString& path) {
  auto& m = static_cast<Machine&>(page);
  m.setMode(mode);
  s.setPath(path);
  s.setStep(step);
  return settle(m);
}

// Selects a path and waits for the inspector's co-change rows, so the panel
// is laid out around them when the shot comes.
void selectShown(Page& page, Store& s, const QString& path) {
  s.select(path);
  QCoreApplication::processEvents();
  auto* inspector = page.window()->findChild<Inspector*>();
  if (!inspector || !inspector->pairs()) return;
  QPointer<Pairs> pairs = inspector->pairs();
  QVERIFY(QTest::qWaitFor([&] { return !pairs || (pairs->jobs().key() == pairsKey(s) && !pairs->jobs().busy()); }, 60000));
  QCoreApplication::processEvents();
}

qint64 tip(Store& s) { return s.report()->Timeline.size() - 1; }

}  // namespace

const QList<ShotRow> rows = {
    {PageId::CodeMap},
    {PageId::CodeMap, "hover",
     [](Page& p, Store& s) {
       fresh(p, s);
       hoverTile(p, "web/index.ts");
     }},
    {PageId::CodeMap, "owner",
     [](Page& p, Store& s) {
       fresh(p, s).colorPicker()->setCurrentIndex(5);
       selectShown(p, s, QStringLiteral("Sources/Duzez.swift"));
     }},
    {PageId::CodeMap, "web", [](Page& p, Store& s) { fresh(p, s), mapArea(p)->setPrefix("web/"); }},
    {PageId::CodeMap, "zoom",
     [](Page& p, Store& s) {
       fresh(p, s);
       mapArea(p)->pinchTo(3);
       mapArea(p)->endPinch();
     }},
    // As the time machine shows a snapshot: tile by tile, with change marks.
    {PageId::CodeMap, "snapshot",
     [](Page& p, Store& s) {
       TreeDelta delta;
       delta.added = {QStringLiteral("web/index.ts"), QStringLiteral("docs/Guide.md")};
       delta.modified = {QStringLiteral("README.md"), QStringLiteral("Sources/Duzez.swift")};
       fresh(p, s).setSnapshot(s.report()->Files, delta, s.report()->Tip);
       s.select(QStringLiteral("api/"));
     }},
    // Last of its appearance: it replaces the page's files.
    {PageId::CodeMap, "many",
     [](Page& p, Store& s) { fresh(p, s).setSnapshot(manyFiles(), TreeDelta(), QStringLiteral("synthetic")); }},
    {PageId::TimeMachine, "default", [](Page& p, Store& s) { machineAt(p, s, machine::Map, tip(s), "README.md"); }},
    // One back from the tip: the changed files marked.
    {PageId::TimeMachine, "back",
     [](Page& p, Store& s) {
       Machine& m = machineAt(p, s, machine::Map, tip(s), "README.md");
       m.press(machine::Transport::Back);
       settle(m);
     }},
    // After a move, before the snapshot is displayed. The engine is out of
    // reach for the move, so the page stays loading; the alert is dismissed.
    {PageId::TimeMachine, "loading",
     [](Page& p, Store& s) {
       machineAt(p, s, machine::Map, tip(s), "README.md");
       setEnginePath(QStringLiteral("/nonexistent/tessary"));
       s.setStep(tip(s) - 5);
       if (!QTest::qWaitFor([&] { return !s.error().isEmpty(); }, 60000)) qWarning("the load did not fail");
       setEnginePath(QStringLiteral(TESSARY_PATH));
       s.setError(QString());
     }},
    {PageId::TimeMachine, "source",
     [](Page& p, Store& s) {
       Machine& m = machineAt(p, s, machine::Source, tip(s), "README.md");
       m.panes()->tree()->expand(m.panes()->model().indexOfFolder("web"));
     }},
    {PageId::TimeMachine, "diff-first", [](Page& p, Store& s) { machineAt(p, s, machine::DiffToTip, 0, "README.md"); }},
    {PageId::TimeMachine, "source-55", [](Page& p, Store& s) { machineAt(p, s, machine::Source, 54, "README.md"); }},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
