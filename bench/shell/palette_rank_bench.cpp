// Ranking every file and commit of an 80,000-commit report for a typed
// three-letter query. The first typed key also builds the candidate list;
// further keys reuse it and only rank. Prints the median of several runs.

#include "choice_candidates.h"
#include "fuzzy.h"
#include "synthetic_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Timing {
  double wall;  // median
  double cpu;   // median of this thread's processor time, less disturbed by a busy machine
};

Timing median(const auto& work) {
  std::vector<double> walls;
  std::vector<double> cpus;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuMs();
    work();
    cpus.push_back(cpuMs() - cpuStart);
    walls.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

}  // namespace

int main() {
  const Report report = syntheticReport(80000, 20000);
  QStringList authors;
  for (int i = 0; i < 200; ++i) authors.append(QString("Author %1").arg(i));
  const Choices fixed;

  std::printf("report: %lld commits, %lld files\n", qlonglong(report.Commits.size()),
              qlonglong(report.Files.size()));
  for (const char* query : {"fix", "prs", "qzx"}) {
    qsizetype shown = 0;
    const Timing keystroke = median([&] {
      const Choices candidates = candidateChoices(fixed, &report, authors, {}, query);
      shown = rankChoices(candidates, query, {}).size();
    });
    const Choices candidates = candidateChoices(fixed, &report, authors, {}, query);
    const Timing ranking = median([&] { rankChoices(candidates, query, {}); });
    std::printf("query \"%s\" over %lld candidates, %lld shown: ranking %.1f ms (cpu %.1f), "
                "first key, building the list too, %.1f ms (cpu %.1f); target under 50 ms\n",
                query, qlonglong(candidates.size()), qlonglong(shown), ranking.wall, ranking.cpu,
                keystroke.wall, keystroke.cpu);
  }
  return 0;
}
