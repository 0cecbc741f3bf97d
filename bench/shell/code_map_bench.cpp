// Painted frames of the code map over the 20,000-file tip of the generator's
// history, in a 1400 × 900 map area, medians of several frames: hovering
// from tile to tile (target at most 4 ms a frame), and zooming or panning,
// which lay the map out again on every frame (at most 16 ms, layout and paint).
// Usage: code_map_bench [commits] [work folder]
#include "../synthetic.h"

#include "core/decode.h"
#include "core/index.h"
#include "core/runner.h"
#include "core/store.h"
#include "machine/code_map_area.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The median time of `frames` frames, each a step and a paint.
double medianFrame(CodeMapArea& area, QImage& target, int frames, const std::function<void(int)>& step) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    step(i);
    area.render(&target);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void print(const char* what, double ms, double target) {
  std::printf("%-44s %8.2f ms%s\n", what, ms, ms <= target ? "" : "  (over the target)");
}

void move(CodeMapArea& area, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, area.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&area, &event);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const QString root = QString::fromStdString(benchRepository(argc, argv));
  const Report report = decodeReport(run({"overview", root, ""}));
  Store s;
  s.setIndex(std::make_shared<const Index>(report));
  s.setReport(report);
  std::printf("tip: %lld files\n", (long long)report.Files.size());

  {
    // What rendering the empty area costs, for comparison.
    CodeMapArea empty(s, {});
    empty.resize(1400, 900);
    QImage blank(empty.size(), QImage::Format_ARGB32_Premultiplied);
    print("an empty frame", medianFrame(empty, blank, 21, [](int) {}), 4);
  }
  CodeMapArea area(s, report.Files);
  area.resize(1400, 900);
  area.show();
  QApplication::processEvents();  // the backdrop is sampled once shown
  QImage target(area.size(), QImage::Format_ARGB32_Premultiplied);
  area.render(&target);  // the first layout of these settings

  for (const double zoom : {1.0, 4.0}) {
    area.fit();
    area.pinchTo(zoom);
    area.endPinch();
    area.render(&target);
    // Points across the area, so the hover changes on most frames.
    const double ms = medianFrame(area, target, 41, [&](int i) {
      move(area, QEvent::MouseMove, QPointF(17 + (i * 173) % 1360, 11 + (i * 97) % 880), Qt::NoButton);
    });
    char what[64];
    std::snprintf(what, sizeof what, "hovering at zoom %g", zoom);
    print(what, ms, 4);
  }

  area.fit();
  print("zooming 1 to 30", medianFrame(area, target, 41, [&](int i) { area.pinchTo(1 + i * 29.0 / 40); }), 16);
  area.endPinch();
  for (const double zoom : {1.0, 8.0}) {
    area.fit();
    area.pinchTo(zoom);
    area.endPinch();
    move(area, QEvent::MouseButtonPress, QPointF(700, 450), Qt::LeftButton);
    const double ms = medianFrame(area, target, 41, [&](int i) {
      move(area, QEvent::MouseMove, QPointF(700 + 12 + i * 7, 450 + 12 + i * 3), Qt::LeftButton);
    });
    move(area, QEvent::MouseButtonRelease, QPointF(700, 450), Qt::NoButton);
    char what[64];
    std::snprintf(what, sizeof what, "panning at zoom %g", zoom);
    print(what, ms, 16);
  }
  return 0;
}
