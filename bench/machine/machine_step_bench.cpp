// One time machine step over the generator's history (20,000 positions,
// 20,000 files), medians of several steps near the tip: a step from a cached
// neighbour (removed paths, delta, the code map's layout and paint at
// 1400 × 900; target at most 100 ms), a fetched step (the engine's "tree"
// answer, printed apart, then decoding, delta and layout; target at most
// 100 ms besides the engine), and the outline model of a snapshot (at most 50 ms).
// Usage: machine_step_bench [commits] [work folder]
#include "../page_bench.h"

#include "core/decode.h"
#include "core/tree_delta.h"
#include "machine/code_map.h"
#include "machine/code_map_area.h"
#include "machine/machine_model.h"
#include "machine/snapshot_tree_model.h"

#include <QApplication>
#include <QImage>

#include <memory>
#include <vector>

int main(int argc, char** argv) {
  quietOffscreen();
  QApplication app(argc, argv);

  Store s;
  openBenchRepository(s, argc, argv);
  const Report& report = *s.report();
  const std::shared_ptr<const Index> index = s.index();
  const QString root = report.Root;
  const qsizetype count = report.Timeline.size();
  std::printf("%lld positions, tip: %lld files\n", (long long)count, (long long)report.Files.size());

  // Snapshots of the positions just before the tip, fetched once, as the cache holds them.
  constexpr int steps = 9;
  const auto idAt = [&](int k) { return report.Timeline.at(count - 1 - k); };
  std::vector<QList<File>> snapshots{report.Files};
  std::vector<double> engine, decode;
  for (int k = 1; k <= steps; ++k) {
    QByteArray answer;
    engine.push_back(milliseconds([&] { answer = run({QStringLiteral("tree"), root, idAt(k)}); }));
    decode.push_back(milliseconds([&] { snapshots.push_back(decodeReport(answer).Files); }));
  }

  CodeMap map(s, report.Files);
  map.resize(1424, 924);
  map.show();
  QApplication::processEvents();
  CodeMapArea* area = map.area();
  QImage target(area->size(), QImage::Format_ARGB32_Premultiplied);
  map.setSnapshot(report.Files, TreeDelta(), report.Tip);
  area->render(&target);

  // The main thread's share of showing a cached snapshot in Map mode.
  std::vector<double> fromCache, layouts;
  for (int k = 1; k <= steps; ++k) {
    const QList<File>& files = snapshots[size_t(k)];
    double layout = 0;
    fromCache.push_back(milliseconds([&] {
      const std::optional<Commit> commit = machine::commitOf(report, index.get(), idAt(k));
      const QList<Change> removed = machine::removedFrom(commit, files);
      TreeDelta delta(snapshots[size_t(k - 1)], files);
      layout = milliseconds([&] {
        map.setSnapshot(files, std::move(delta), idAt(k), 0);
        area->render(&target);
      });
    }));
    layouts.push_back(layout);
  }
  print("a step from the cache (delta, layout, paint)", median(fromCache), 100);
  std::printf("  of which layout and paint %.2f ms\n", median(layouts));

  // A fetched one: the engine's answer apart, then what the page does with it.
  std::vector<double> fetched;
  for (int k = 1; k <= steps; ++k) {
    const QByteArray answer = run({QStringLiteral("tree"), root, idAt(k)});
    fetched.push_back(milliseconds([&] {
      const QList<File> files = decodeReport(answer).Files;
      TreeDelta delta(snapshots[size_t(k - 1)], files);
      map.setSnapshot(files, std::move(delta), idAt(k) + QStringLiteral("-fetched"), 0);
      area->render(&target);
    }));
  }
  print("a fetched step besides the engine", median(fetched), 100);
  std::printf("  the engine's tree answer %.2f ms, decoding %.2f ms of the step\n", median(engine), median(decode));

  SnapshotTreeModel model;
  std::vector<double> outlines;
  for (int k = 0; k <= steps; ++k) {
    const std::optional<Commit> commit = machine::commitOf(report, index.get(), idAt(k));
    const QList<File>& files = snapshots[size_t(k)];
    outlines.push_back(milliseconds([&] {
      model.setSnapshot(files, QString(), machine::changesByPath(commit), machine::removedFrom(commit, files));
    }));
  }
  char what[80];
  std::snprintf(what, sizeof what, "the outline model of %lld files", (long long)snapshots[0].size());
  print(what, median(outlines), 50);
  return 0;
}
