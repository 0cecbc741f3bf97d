// blame_bench [commits] [runs]: blame of a long-lived file of thousands of
// lines in a large history, through the engine end to end, against a bare
// "git blame --line-porcelain" of the same file. Target: at most 1.1 times.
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
  const std::string tip = makeLongFileRepository(root, commits, 4000);
  const std::vector<std::string> environment = engineEnvironment();
  const std::string tessary = programFolder() + "/tessary";

  EngineTimer engine{tessary, environment};
  const Pairs times = alternate(
      runs,
      [&] {
        return measure("/usr/bin/git",
                       {"-C", root, "blame", "--no-textconv", "--line-porcelain", tip, "--",
                        kLongFile},
                       environment)
            .seconds;
      },
      [&] { return engine({"blame", root, tip, kLongFile}); });
  const double ratio = times.ratio;
  std::printf("blame %s over %d commits: git %.3f s, tessary %.3f s (%zu bytes, peak %ld KiB), "
              "median ratio %.3f (target 1.1)\n",
              kLongFile, commits, times.a, times.b, engine.answer, engine.peak, ratio);
  return ratio <= 1.1 ? 0 : 1;
}
