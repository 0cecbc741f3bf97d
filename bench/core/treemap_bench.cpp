// The treemap layout and the code map's tiles, medians of several runs:
// squarify of 100,000 descending weights (target at most 5 ms) and the tiles
// of a 20,000-file tip in 1400 × 900 at zoom 1, 4 and 30 (at most 8 ms each).
// Usage: treemap_bench [commits] [work folder]
#include "../synthetic.h"

#include "core/code_map_tiles.h"
#include "core/decode.h"
#include "core/index.h"
#include "core/runner.h"
#include "core/treemap.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

template <class Work>
double medianMs(Work&& work, int runs = 15) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void print(const char* what, double ms, double target) {
  std::printf("%-40s %8.2f ms%s\n", what, ms, ms <= target ? "" : "  (over the target)");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);

  QList<double> weights;
  for (int i = 100000; i >= 1; --i) weights.append(double(i) * 1.5 + (i % 17));
  std::sort(weights.begin(), weights.end(), std::greater<>());
  size_t placed = 0;
  print("squarify 100,000 weights", medianMs([&] { placed += size_t(squarify(weights, {0, 0, 1400, 900}).size()); }),
        5);

  const QString root = QString::fromStdString(benchRepository(argc, argv));
  const Report report = decodeReport(run({"overview", root, ""}));
  const Index index(report);
  std::printf("tip: %lld files\n", (long long)report.Files.size());
  const QDateTime now = QDateTime::currentDateTime();
  // Grouping, weights and colours: once per set of files and settings.
  for (const int tint : {0, 5}) {
    char what[64];
    std::snprintf(what, sizeof what, "tile tree, colour mode %d", tint);
    print(what, medianMs([&] { TileTree(report.Files, &index, TileSettings{"", "", 0, tint}, now); }), 8);
  }
  // Placing it: every frame of a zoom or a pan.
  const TileTree tree(report.Files, &index, TileSettings{}, now);
  const double width = 1400, height = 900;
  for (const double zoom : {1.0, 4.0, 30.0}) {
    const QRectF rect(-(zoom - 1) * width * 0.5, -(zoom - 1) * height * 0.5, zoom * width, zoom * height);
    qsizetype count = 0;
    const double ms = medianMs([&] { count = layOutTiles(tree, rect).size(); });
    char what[64];
    std::snprintf(what, sizeof what, "tiles at zoom %g (%lld tiles)", zoom, (long long)count);
    print(what, ms, 8);
  }
  return placed > 0 ? 0 : 1;
}
