// overview_bench [repository]: the branch overview's costs on a long history,
// as ratios against what git alone needs. Without an argument it first
// writes a synthetic repository of 80000 commits (20000 first-parent) and
// 20000 files. The repository gains commits while it runs.
//
//   cold index        against the same git log batches at the same parallelism
//   exact reuse       against the cold index
//   incremental       (one new commit) against the cold index
//   peak memory       of the cold index against the size of its answer

#include "history.h"
#include "measure.h"
#include "synthetic.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

void row(const char* name, const std::string& measured, const std::string& reference,
         double ratio, const char* unit, const char* target) {
  std::printf("%-34s %14s %14s %9.3f%s  target %s\n", name, measured.c_str(), reference.c_str(),
              ratio, unit, target);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  if (argc > 1) {
    root = argv[1];
  } else {
    root = scratchFolder() + "/repo";
    std::fprintf(stderr, "writing a synthetic repository at %s\n", root.c_str());
    makeRepository(root, Shape{20000, 20000, 150, 2000, 30, 200, 1});
  }
  const std::string tessary = programFolder() + "/tessary";
  const std::vector<std::string> environment = engineEnvironment();
  const auto engine = [&](const std::vector<std::string>& arguments) {
    Measured m = measure(tessary, arguments, environment);
    if (m.status != 0) {
      std::fprintf(stderr, "tessary %s failed\n", arguments[0].c_str());
      std::exit(1);
    }
    return m;
  };

  const std::vector<std::string> ids = lines(gitIn(root, "", {"rev-list", "main", "--"}));
  const size_t firstParent = lines(gitIn(root, "", {"rev-list", "--first-parent", "main"})).size();
  std::printf("repository: %zu commits, %zu first-parent, %u processors usable\n", ids.size(),
              firstParent, unsigned(usableProcessors()));

  // The machine's load changes while this runs: each round measures every
  // figure once, and the medians over the rounds are printed.
  const int rounds = 5;
  std::vector<double> raws, colds, exacts, incrementals, memory;
  std::vector<double> coldRatios, exactRatios, incrementalRatios;
  size_t answerSize = 0;
  for (int round = 0; round < rounds; ++round) {
    const double raw = rawHistoryBatches(root, ids);
    engine({"clear"});
    const Measured cold = engine({"index", root, ""});
    const std::string answer = cold.out.substr(cold.out.rfind('\n', cold.out.size() - 2) + 1);
    answerSize = answer.size();
    const double exact = engine({"overview", root, ""}).seconds;
    addCommit(root, round + 1);
    const double incremental = engine({"overview", root, ""}).seconds;
    raws.push_back(raw);
    colds.push_back(cold.seconds);
    exacts.push_back(exact);
    incrementals.push_back(incremental);
    memory.push_back(cold.peakKilobytes * 1024.0);
    coldRatios.push_back(cold.seconds / raw);
    exactRatios.push_back(exact / cold.seconds);
    incrementalRatios.push_back(incremental / cold.seconds);
  }
  const double raw = median(raws), coldTime = median(colds), exact = median(exacts),
               incremental = median(incrementals), peak = median(memory);

  std::printf("%-34s %14s %14s %10s\n", "", "measured", "reference", "ratio");
  row("cold index / raw git log batches", seconds(coldTime), seconds(raw), median(coldRatios), "",
      "<= 1.15");
  row("exact reuse / cold index", seconds(exact), seconds(coldTime), 100 * median(exactRatios), "%",
      "<= 3%");
  row("incremental / cold index", seconds(incremental), seconds(coldTime),
      100 * median(incrementalRatios), "%", "<= 10%");
  row("peak memory / answer size", megabytes(peak), megabytes(double(answerSize)),
      peak / double(answerSize), "", "<= 3");
  std::printf("(medians of %d rounds; ratios are medians of each round's ratio)\n", rounds);
  return 0;
}
