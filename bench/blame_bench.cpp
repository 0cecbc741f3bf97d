// blame of a long-lived file in a large history, end to end through the
// engine, against a bare "git blame --line-porcelain" of the same file.
// Target: at most 1.1 times the bare run. Exit status 1 when missed.

#include "bench_repo.h"

#include <cstdio>

int main(int argc, char** argv) {
  const int commits = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  bench::Scratch scratch;
  const std::string root = scratch.path() + "/repo";
  const std::string tip = bench::buildRepository(root, commits, 4000);
  const Git git(root);
  const std::string engine = bench::tessary();

  size_t lines = 0;
  auto bare = [&] {
    lines = git.run({"blame", "--no-textconv", "--line-porcelain", tip, "--", bench::kHot}).size();
  };
  size_t answer = 0;
  auto ours = [&] { answer = bench::runProgram(engine, {"blame", root, tip, bench::kHot}).size(); };
  const auto [base, engineTime] = bench::compare(runs, bare, ours);
  const double ratio = engineTime / base;
  std::printf("blame %s over %d commits: git %.3f s (%zu bytes), tessary %.3f s (%zu bytes), "
              "ratio %.3f (target 1.1)\n",
              bench::kHot, commits, base, lines, engineTime, answer, ratio);
  return ratio <= 1.1 ? 0 : 1;
}
