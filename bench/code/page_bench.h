#pragma once
// What the page benchmarks share: the generator's report published in a
// Store, medians of repeated work in milliseconds, a page painted after what
// the event loop owes it, one printed result row.

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "../measure.h"
#include "../synthetic.h"
#include "core/runner.h"
#include "core/store.h"

// The report of the repository the command line names ([commits] [work
// folder]), published in `s` with its index as a load does; the engine
// beside the benchmark.
inline Report benchReport(int argc, char** argv, Store& s) {
  const std::string repository = benchRepository(argc, argv);
  setEnginePath(QString::fromStdString(programFolder() + "/tessary"));
  const Report report = fetch({"overview", QString::fromStdString(repository), ""});
  s.setIndex(std::make_shared<const Index>(report));
  s.setReport(report);
  std::printf("report: %lld commits, %lld files\n", qlonglong(report.Commits.size()), qlonglong(report.Files.size()));
  return report;
}

inline double msSince(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Work>
double medianMs(int runs, Work&& work) {
  std::vector<double> took;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    took.push_back(msSince(start));
  }
  return median(std::move(took));
}

// What the event loop owes the widget (batched store changes, layout), then a paint.
inline void paint(QWidget& widget) {
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  widget.grab();
}

inline void print(const char* what, double took, double target) {
  std::printf("%-44s %8.1f ms   (target %.0f ms)\n", what, took, target);
}
