// timeline of a file with hundreds of revisions, end to end through the
// engine, against the bare "git log --follow … --raw --numstat" it runs plus
// one "cat-file --batch" pass over the same blobs.
// Target: at most 1.2 times the bare runs. Exit status 1 when missed.

#include "bench_repo.h"
#include "fields.h"

#include <cstdio>

int main(int argc, char** argv) {
  const int commits = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  bench::Scratch scratch;
  const std::string root = scratch.path() + "/repo";
  const std::string tip = bench::buildRepository(root, commits, 3000);
  const Git git(root);
  const std::string engine = bench::tessary();

  const std::vector<std::string> log = {
      "log", "--first-parent", "--follow", "-M", "--no-ext-diff", "--no-textconv", "--no-abbrev",
      "--raw", "--numstat", "-z", "--format=@%H", tip, "--", bench::kHot};
  // The blob ids the engine will count, found once ahead of the timing.
  std::string ids;
  size_t revisions = 0;
  const std::string raw = git.run({"log", "--first-parent", "--follow", "--no-abbrev", "--format=",
                                   "--raw", tip, "--", bench::kHot});
  std::string_view rest = raw;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const auto parts = fields(rest.substr(0, rest.find('\t')));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (parts.size() != 5) continue;
    ids += std::string(parts[3]) + "\n";
    ++revisions;
  }
  auto bare = [&] {
    git.run(log);
    Git::Stream batch(git, {"cat-file", "--batch"}, ids);
    batch.child().readAll();
    batch.finish();
  };
  size_t answer = 0;
  auto ours = [&] { answer = bench::runProgram(engine, {"timeline", root, tip, bench::kHot}).size(); };
  const auto [base, engineTime] = bench::compare(runs, bare, ours);
  const double ratio = engineTime / base;
  std::printf("timeline %s: %zu revisions over %d commits: git %.3f s, tessary %.3f s "
              "(%zu bytes), ratio %.3f (target 1.2)\n",
              bench::kHot, revisions, commits, base, engineTime, answer, ratio);
  return ratio <= 1.2 ? 0 : 1;
}
