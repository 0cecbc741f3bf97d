// Times the index build and the analyses the user waits for on a synthetic
// 80,000-commit report. The index build is set against a bare simdjson parse
// of the same report's JSON, a lower bound of decoding it.

#include "core/advisor.h"
#include "core/coupling.h"
#include "core/hotspots.h"
#include "core/index.h"
#include "core/matching.h"
#include "core/period.h"

#include "synthetic_history.h"

#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median of several runs, in milliseconds.
double timed(const std::function<void()>& work, int runs = 7) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void print(const char* what, double ms, double target = 0) {
  if (target > 0)
    std::printf("%-44s %9.2f ms  (target < %.0f ms)\n", what, ms, target);
  else
    std::printf("%-44s %9.2f ms\n", what, ms);
}

}  // namespace

int main() {
  const Report generated = syntheticReport();
  const std::string json = reportJson(generated);
  const simdjson::padded_string padded(json);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const double parse = timed([&] {
    if (parser.parse(padded).get(root)) std::abort();
  });
  Report report;
  const double decode = timed([&] { report = decodeForBench(root); }, 3);
  qsizetype changes = 0;
  for (const Commit& commit : report.Commits) changes += commit.Changes.size();
  std::printf("synthetic report: %lld commits, %lld changes, %lld files, %lld timeline ids\n",
              (long long)report.Commits.size(), (long long)changes, (long long)report.Files.size(),
              (long long)report.Timeline.size());

  std::printf("JSON of the report: %.1f MB\n", double(json.size()) / 1e6);
  print("bare simdjson parse of the JSON", parse);
  print("parse + stand-in decode into records", parse + decode);

  // Each build timed alone; the previous index is dropped outside the clock.
  std::vector<double> builds;
  Index index;
  for (int i = 0; i < 5; ++i) {
    index = Index();
    const auto start = std::chrono::steady_clock::now();
    index = Index(report);
    builds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(builds.begin(), builds.end());
  const double build = builds[builds.size() / 2];
  print("building the Index", build);
  std::printf("%-44s %9.2f\n", "  index build / (parse + decode)", build / (parse + decode));

  const QString hottest = index.mostChanged().value(0);
  QList<Coupled> rows;
  print("related() of the most-changed path",
        timed([&] { rows = related(hottest, index, 3, 50, false, distantPast()); }), 100);
  std::printf("  %s: %lld rows, %lld commits\n", qPrintable(hottest), (long long)rows.size(),
              (long long)index.stats.value(hottest).count());

  const HotspotOptions defaults;
  print("default hotspot evaluation",
        timed([&] { (void)defaults.evaluate(index, report.Commits); }), 100);

  HotspotOptions month;
  const qint64 newest = report.Commits.first().Date;
  month.cutoff = QDateTime::fromSecsSinceEpoch(newest, Qt::LocalTime)
                     .date()
                     .addDays(-29)
                     .startOfDay(Qt::LocalTime);
  print("hotspot evaluation, 30-day period",
        timed([&] { (void)month.evaluate(index, report.Commits); }), 100);

  HotspotOptions filtered;
  filtered.tests = filtered.generated = true;
  filtered.name = "m1";
  print("hotspot evaluation, filters on",
        timed([&] { (void)filtered.evaluate(index, report.Commits); }), 100);

  QSet<QString> changed;
  for (const QString& path : index.rankedPaths) {
    if (!index.ownership.contains(path)) continue;
    changed.insert(path);
    if (changed.size() == 10) break;
  }
  QList<Suggestion> found;
  print("suggestions() for ten changed paths",
        timed([&] { found = suggestions(report, changed, "", 3, 50, distantPast()); }), 100);
  std::printf("  %lld suggestions\n", (long long)found.size());

  print("matchingFiles() for \"src m1 .c\"",
        timed([&] { (void)matchingFiles(report.Files, "src m1 .c"); }), 100);
  print("matchingRevisions() for \"change 7\"",
        timed([&] { (void)matchingRevisions(report.Commits, "change 7"); }), 100);
  return 0;
}
