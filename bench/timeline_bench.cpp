// timeline_bench [commits] [runs]: the history of a file with hundreds of
// revisions, through the engine end to end, against the bare
// "git log --follow … --raw --numstat" it runs plus one "cat-file --batch"
// pass over the same blobs. Target: at most 1.2 times.
// Exit status 1 when the target is missed.

#include "long_file.h"
#include "measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int commits = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  const std::string root = scratchFolder() + "/repo";
  std::fprintf(stderr, "writing a repository of %d commits at %s\n", commits, root.c_str());
  const std::string tip = makeLongFileRepository(root, commits, 3000);
  const std::vector<std::string> environment = engineEnvironment();
  const std::string tessary = programFolder() + "/tessary";

  // The blobs the engine counts, listed once ahead of the timing: the new id
  // of every raw entry.
  std::string ids;
  size_t revisions = 0;
  const std::string raw = gitIn(root, "", {"log", "--first-parent", "--follow", "--no-abbrev",
                                           "--format=", "--raw", tip, "--", kLongFile});
  for (size_t start = 0, end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = raw.substr(start, end - start);
    if (line.empty() || line[0] != ':') continue;
    const size_t status = line.rfind(' ', line.find('\t'));
    const size_t id = line.rfind(' ', status - 1) + 1;
    ids += line.substr(id, status - id) + "\n";
    ++revisions;
  }

  EngineTimer engine{tessary, environment};
  const Pairs times = alternate(
      runs,
      [&] {
        return measure("/usr/bin/git",
                       {"-C", root, "log", "--first-parent", "--follow", "-M", "--no-ext-diff",
                        "--no-textconv", "--no-abbrev", "--raw", "--numstat", "-z",
                        "--format=@%H", tip, "--", kLongFile},
                       environment)
                   .seconds +
               measure("/usr/bin/git", {"-C", root, "cat-file", "--batch"}, environment, ids)
                   .seconds;
      },
      [&] { return engine({"timeline", root, tip, kLongFile}); });
  const double ratio = times.ratio;
  std::printf("timeline %s: %zu revisions over %d commits: git %.3f s, tessary %.3f s "
              "(%zu bytes, peak %ld KiB), median ratio %.3f (target 1.2)\n",
              kLongFile, revisions, commits, times.a, times.b, engine.answer, engine.peak, ratio);
  return ratio <= 1.2 ? 0 : 1;
}
