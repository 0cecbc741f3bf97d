// make-repo <folder> [--commits N] [--files N] [--authors N] [--merges N]
//           [--side N] [--renames N] [--seed N]
// Writes a synthetic repository for the benchmarks.

#include "synthetic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

// Exits with 2 when the arguments are refused, before makeRepository runs, and with 1 when
// makeRepository throws. Messages go to stderr, so stdout carries the folder alone, and only on
// success.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: make-repo <folder> [--commits N] [--files N] [--authors N] "
                 "[--merges N] [--side N] [--renames N] [--seed N]\n");
    return 2;
  }
  Shape shape;
  // Options are read as pairs of name and value from argv[2] on, and the last of a repeated option
  // wins.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (name == "--commits") shape.commits = static_cast<int>(value);
    else if (name == "--files") shape.files = static_cast<int>(value);
    else if (name == "--authors") shape.authors = static_cast<int>(value);
    else if (name == "--merges") shape.merges = static_cast<int>(value);
    else if (name == "--side") shape.side = static_cast<int>(value);
    else if (name == "--renames") shape.renames = static_cast<int>(value);
    else if (name == "--seed") shape.seed = static_cast<uint64_t>(value);
    else {
      std::fprintf(stderr, "make-repo: unknown option %s\n", name.c_str());
      return 2;
    }
  }
  // Checked after the loop, so the values finally in force count. A value that is no number comes
  // out of strtol as 0 and is refused here for these three.
  if (shape.commits < 1 || shape.files < 1 || shape.authors < 1) {
    std::fprintf(stderr, "make-repo: commits, files and authors must be positive\n");
    return 2;
  }
  try {
    makeRepository(argv[1], shape);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-repo: %s\n", error.what());
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
