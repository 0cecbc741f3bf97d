// tree_bench [repository]: a snapshot's costs on a tree of tens of thousands
// of files, as ratios against git alone. Without an argument it first writes
// a synthetic repository of 40000 files.
//
//   cold tree (empty cache)  against "git cat-file --batch" of the same blobs
//   warm tree (all cached)   against "git ls-tree -rlz"

#include "measure.h"
#include "synthetic.h"

#include <algorithm>
#include <cstdio>
#include <set>

int main(int argc, char** argv) {
  std::string root;
  if (argc > 1) {
    root = argv[1];
  } else {
    root = scratchFolder() + "/repo";
    std::fprintf(stderr, "writing a synthetic repository at %s\n", root.c_str());
    makeRepository(root, Shape{20, 40000, 5, 0, 0, 0, 2});
  }
  const std::string tessary = programFolder() + "/tessary";
  const std::vector<std::string> environment = engineEnvironment();
  const std::string tip = gitIn(root, "", {"rev-parse", "main"}).substr(0, 40);

  // The distinct regular blobs, as tree would ask for them.
  const std::string listing = gitIn(root, "", {"ls-tree", "-rl", tip});
  std::set<std::string> seen;
  std::string ids;
  size_t files = 0;
  for (size_t start = 0, end; (end = listing.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = listing.substr(start, end - start);
    ++files;
    if (line.rfind("100", 0) != 0) continue;
    const std::string id = line.substr(line.find(' ', 7) + 1, 40);
    if (seen.insert(id).second) ids += id + "\n";
  }
  std::printf("tree of %zu files, %zu distinct blobs\n", files, seen.size());

  const auto run = [&](const std::vector<std::string>& arguments, const std::string& input = "") {
    return measure(arguments[0], {arguments.begin() + 1, arguments.end()}, environment, input);
  };
  // The machine's load changes while this runs: each round measures every
  // figure once; medians over the rounds are printed.
  const int rounds = 7;
  std::vector<double> catFiles, colds, lsTrees, warms, coldRatios, warmRatios;
  for (int round = 0; round < rounds; ++round) {
    catFiles.push_back(run({"/usr/bin/git", "-C", root, "cat-file", "--batch"}, ids).seconds);
    run({tessary, "clear"});
    colds.push_back(run({tessary, "tree", root, tip}).seconds);
    lsTrees.push_back(run({"/usr/bin/git", "-C", root, "ls-tree", "-rlz", tip}).seconds);
    warms.push_back(run({tessary, "tree", root, tip}).seconds);
    coldRatios.push_back(colds.back() / catFiles.back());
    warmRatios.push_back(warms.back() / lsTrees.back());
  }
  const double catFile = median(catFiles), cold = median(colds), lsTree = median(lsTrees),
               warm = median(warms);

  std::printf("%-30s %12s %12s %8s\n", "", "measured", "reference", "ratio");
  std::printf("%-30s %12s %12s %8.3f  target <= 1.2\n", "cold tree / git cat-file",
              seconds(cold).c_str(), seconds(catFile).c_str(), median(coldRatios));
  std::printf("%-30s %12s %12s %8.3f  target <= 2\n", "warm tree / git ls-tree -rlz",
              seconds(warm).c_str(), seconds(lsTree).c_str(), median(warmRatios));
  std::printf("(medians of %d rounds; ratios are medians of each round's ratio)\n", rounds);
  return 0;
}
