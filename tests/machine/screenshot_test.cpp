// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QComboBox>

#include "machine/code_map.h"
#include "machine/code_map_area.h"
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
       s.select("Sources/Duzez.swift");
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
    {PageId::TimeMachine},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
