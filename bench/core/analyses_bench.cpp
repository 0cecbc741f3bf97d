// The index build and the analyses the user waits for, on the decoded
// overview of an 80,000-commit history from the generator. The build is set
// against the decode it follows (target: at most as long); the analyses have
// a target of under 100 ms each.
// Usage: analyses_bench [commits] [work folder]
#include "../measure.h"
#include "../synthetic.h"

#include <QDir>

#include "core/advisor.h"
#include "core/coupling.h"
#include "core/decode.h"
#include "core/hotspots.h"
#include "core/index.h"
#include "core/matching.h"
#include "core/period.h"
#include "core/runner.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Median of several runs.
template <class Work>
double median(Work&& work, int runs = 9) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(milliseconds(work));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void print(const char* what, double ms) {
  std::printf("%-46s %8.1f ms%s\n", what, ms, ms < 100 ? "" : "  (over the 100 ms target)");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);

  const QString root = QString::fromStdString(benchRepository(argc, argv));
  const QByteArray answer = run({"overview", root, ""});
  const Report report = decodeReport(answer);
  std::printf("answer: %lld commits, %lld files, %.1f MB\n", (long long)report.Commits.size(),
              (long long)report.Files.size(), double(answer.size()) / 1e6);

  // Rounds alternate, so decode and build see the same load on the machine;
  // each result is dropped after its clock stops.
  double decode = 1e300, build = 1e300;
  for (int round = 0; round < 7; ++round) {
    std::optional<Report> decoded;
    decode = std::min(decode, milliseconds([&] { decoded = decodeReport(answer); }));
    std::optional<Index> built;
    build = std::min(build, milliseconds([&] { built.emplace(report); }));
  }
  std::printf("decode %.1f ms, index build %.1f ms: %.2f times (target at most 1)\n", decode, build,
              build / decode);

  const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
  const Index index(report);
  const size_t held = mallinfo2().uordblks + mallinfo2().hblkhd - before;
  std::printf("index holds %.1f MB beside the report\n", double(held) / 1e6);
  const QString hottest = index.mostChanged().value(0);
  QList<Coupled> rows;
  print("related() of the most-changed path",
        median([&] { rows = related(hottest, index, 3, 50, false, distantPast()); }));
  std::printf("  %s: %lld commits, %lld rows\n", qPrintable(hottest),
              (long long)index.stats.value(hottest).count(), (long long)rows.size());

  const HotspotOptions defaults;
  print("default hotspot evaluation",
        median([&] { (void)defaults.evaluate(index, report.Commits); }));

  HotspotOptions month;
  const qint64 newest = report.Commits.isEmpty() ? 0 : report.Commits.first().Date;
  month.cutoff = QDateTime::fromSecsSinceEpoch(newest, Qt::LocalTime)
                     .date()
                     .addDays(-29)
                     .startOfDay(Qt::LocalTime);
  std::optional<HotspotResult> recent;
  print("hotspot evaluation, 30-day period",
        median([&] { recent = month.evaluate(index, report.Commits); }));
  std::printf("  %lld paths changed in the period\n", (long long)recent->stats.size());

  QSet<QString> changed;
  for (const QString& path : index.rankedPaths) {
    if (!index.ownership.contains(path)) continue;
    changed.insert(path);
    if (changed.size() == 10) break;
  }
  QList<Suggestion> found;
  print("suggestions() for the ten most-changed paths",
        median([&] { found = suggestions(report, changed, "", 3, 50, distantPast()); }));
  std::printf("  %lld suggestions\n", (long long)found.size());

  print("matchingFiles() for \"area1 module\"",
        median([&] { (void)matchingFiles(report.Files, "area1 module"); }));
  print("matchingRevisions() for \"area 7\"",
        median([&] { (void)matchingRevisions(report.Commits, "area 7"); }));
  return 0;
}
