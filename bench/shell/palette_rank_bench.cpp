// Ranking every file and commit of an 80,000-commit report for a typed
// three-letter query, as the palette does on each keystroke: building the
// candidate list and ranking it. Prints the median of several runs.

#include "choice_candidates.h"
#include "fuzzy.h"
#include "synthetic_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double medianMs(const auto& work) {
  std::vector<double> runs;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                       .count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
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
    const double ms = medianMs([&] {
      const Choices candidates = candidateChoices(fixed, &report, authors, {}, query);
      shown = rankChoices(candidates, query, {}).size();
    });
    const Choices candidates = candidateChoices(fixed, &report, authors, {}, query);
    const double rankOnly = medianMs([&] { rankChoices(candidates, query, {}); });
    std::printf("query \"%s\": %.1f ms (ranking alone %.1f ms) for %lld candidates, %lld shown; "
                "target under 50 ms\n",
                query, ms, rankOnly, qlonglong(candidates.size()), qlonglong(shown));
  }
  return 0;
}
