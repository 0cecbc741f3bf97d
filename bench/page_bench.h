#pragma once
// What the page benchmarks share: the store over the generator's repository
// (from the command line, as every benchmark takes it), the median of
// several runs of one piece of main-thread work in milliseconds, a page
// painted after what the event loop owes it, one printed line per figure
// against its target, and the offscreen platform's notices kept off the
// output.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "measure.h"
#include "synthetic.h"
#include "core/index.h"
#include "core/runner.h"
#include "core/store.h"

// Median of `runs` runs of `work`, each after `prepare` (not timed).
inline double timed(const std::function<void()>& work, int runs = 9,
                    const std::function<void()>& prepare = {}) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    times.push_back(milliseconds(work));
  }
  return median(times);
}

// The same with the count first.
template <class Work>
double medianMs(int runs, Work&& work) {
  return timed(work, runs);
}

inline double msSince(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What the event loop owes the widget (batched store changes, layout), then a paint.
inline void paint(QWidget& widget) {
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  widget.grab();
}

inline void print(const char* what, double ms, double target) {
  std::printf("%-52s %8.2f ms  (target %g ms)%s\n", what, ms, target, ms <= target ? "" : "  OVER");
}

// The offscreen platform says so for every window and popup shown.
inline void quietOffscreen() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    for (const char* noise : {"propagateSizeHints", "grabbing the keyboard", "raise()"})
      if (text.contains(QLatin1String(noise))) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
  });
}

// Opens the benchmark's repository in `s`: its report and index, as a load
// sets them, read by the engine beside the benchmark.
inline const Report& openBenchRepository(Store& s, int argc, char** argv) {
  const QString root = QString::fromStdString(benchRepository(argc, argv));
  setEnginePath(QString::fromStdString(programFolder() + "/tessary"));
  const Report report = fetch({"overview", root, ""});
  s.setIndex(std::make_shared<const Index>(report));
  s.setReport(report);
  return *s.report();
}
