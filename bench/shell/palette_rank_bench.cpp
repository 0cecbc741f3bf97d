// Ranking every file and commit of the generator's 80,000-commit report for a
// typed three-letter query (target under 50 ms). The palette builds the
// candidate list in the background when it opens, so a typed key only ranks;
// building the list and ranking it in one go is printed too. Medians of
// several runs.
// Usage: palette_rank_bench [commits] [work folder]
#include "../synthetic.h"

#include "shell/choice_candidates.h"
#include "core/index.h"
#include "core/runner.h"
#include "shell/fuzzy.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

template <class Work>
double medianMs(Work&& work) {
  std::vector<double> runs;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto took = std::chrono::steady_clock::now() - start;
    runs.push_back(std::chrono::duration<double, std::milli>(took).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);

  const Report report = fetch({"overview", QString::fromStdString(benchRepository(argc, argv)), ""});
  const QStringList authors = Index(report).authors.keys();
  const Choices fixed;
  std::printf("report: %lld commits, %lld files, %lld authors\n", qlonglong(report.Commits.size()),
              qlonglong(report.Files.size()), qlonglong(authors.size()));

  for (const char* query : {"chg", "mod", "qzx"}) {
    qsizetype shown = 0;
    const double first = medianMs([&] {
      const Choices candidates = candidateChoices(fixed, &report, authors, {}, query);
      shown = rankChoices(candidates, query, {}).size();
    });
    const Choices candidates = candidateChoices(fixed, &report, authors, {}, query);
    const double next = medianMs([&] { rankChoices(candidates, query, {}); });
    std::printf("query \"%s\" over %lld candidates, %lld shown: ranking %.1f ms; "
                "building the list and ranking %.1f ms; target under 50 ms\n",
                query, qlonglong(candidates.size()), qlonglong(shown), next, first);
  }
  return 0;
}
