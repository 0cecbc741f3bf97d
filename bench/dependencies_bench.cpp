// dependencies_bench [repository]: the import graph of 50,000 JavaScript and
// TypeScript modules (chains of 10,000 with ten cycles) against a bare
// "git cat-file --batch" read of the same blobs. Target: at most 1.5 times.
// Without an argument it first writes the synthetic repository.

#include "measure.h"
#include "synthetic.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kModules = 50000;
constexpr int kChain = 10000;

std::string modulePath(int i) {
  static const char* const kExtensions[] = {"tsx", "ts", "js", "jsx"};
  char text[64];
  std::snprintf(text, sizeof text, "src/d%03d/m%05d.%s", i / 100, i, kExtensions[i % 4]);
  return text;
}

// The module's path from its folder's parent, without extension: "../d001/m00123".
std::string specifier(int i) {
  const std::string path = modulePath(i);
  return ".." + path.substr(3, path.rfind('.') - 3);
}

// Two outside packages, the next module of its chain and, every 5,000
// modules, one 20 places back (a cycle), then ordinary code with strings,
// templates and comments.
std::string moduleText(int i) {
  std::string s = "// Module " + std::to_string(i) + " of the synthetic tree.\n";
  s += "import React, { useState } from 'react'\n";
  s += "import type { Options } from \"@scope/options\"\n";
  if ((i + 1) % kChain != 0 && i + 1 < kModules)
    s += "import { step" + std::to_string(i + 1) + " } from '" + specifier(i + 1) + "'\n";
  if (i % 5000 == 4999) s += "const back = require(\"" + specifier(i - 20) + "\")\n";
  s += "/* The body is ordinary code: strings, templates, comments and calls.\n"
       "   import './not-an-import' stays inside this comment. */\n";
  for (int line = 0; line < 12; ++line) {
    const std::string n = std::to_string(line);
    s += "export function step" + std::to_string(i) + "_" + n +
         "(value: number, label = 'item') {\n"
         "  const text = `${label}: ${value * " + n + "}` // template\n"
         "  return { text, doubled: value + value, flag: \"ok\" } as const\n"
         "}\n";
  }
  return s;
}

void writeRepository(const std::string& root) {
  std::filesystem::create_directories(root);
  gitIn(root, "", {"init", "-q", "-b", "main"});
  std::string stream =
      "commit refs/heads/main\n"
      "committer Bench <bench@example.com> 1700000000 +0000\n"
      "data 7\nmodules\n";
  for (int i = 0; i < kModules; ++i) {
    const std::string text = moduleText(i);
    stream += "M 100644 inline " + modulePath(i) + "\ndata " + std::to_string(text.size()) +
              "\n" + text + "\n";
  }
  gitIn(root, stream, {"fast-import", "--quiet"});
  gitIn(root, "", {"repack", "-adq"});  // one pack, as a cloned repository has
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  if (argc > 1) {
    root = argv[1];
  } else {
    root = scratchFolder() + "/repo";
    std::fprintf(stderr, "writing %d modules at %s\n", kModules, root.c_str());
    writeRepository(root);
  }
  const std::string tessary = programFolder() + "/tessary";
  const std::vector<std::string> environment = engineEnvironment();
  const std::string tip = gitIn(root, "", {"rev-parse", "main"}).substr(0, 40);

  std::string ids;
  const std::string listing = gitIn(root, "", {"ls-tree", "-r", "--object-only", tip});
  size_t blobs = 0;
  for (size_t start = 0, end; (end = listing.find('\n', start)) != std::string::npos;
       start = end + 1, ++blobs)
    ids += listing.substr(start, end - start) + "\n";

  const int runs = 5;
  size_t answer = 0;
  long peak = 0;
  const auto catFile = [&] {
    return measure("/usr/bin/git", {"-C", root, "cat-file", "--batch"}, environment, ids).seconds;
  };
  const auto graph = [&] {
    const Measured m = measure(tessary, {"dependencies", root, tip}, environment);
    answer = m.out.size();
    peak = std::max(peak, m.peakKilobytes);
    return m.seconds;
  };
  catFile();
  graph();  // warm the object caches for both
  // Taken in turns, so that the machine's load touches both alike.
  std::vector<double> bare, ours;
  for (int i = 0; i < runs; ++i) {
    bare.push_back(catFile());
    ours.push_back(graph());
  }
  std::sort(bare.begin(), bare.end());
  std::sort(ours.begin(), ours.end());
  const double b = bare[runs / 2], o = ours[runs / 2];

  std::printf("%zu blobs, answer %zu bytes, peak %ld KiB\n", blobs, answer, peak);
  std::printf("%-34s %12s %12s %8s\n", "", "measured", "reference", "ratio");
  std::printf("%-34s %12s %12s %8.3f  target <= 1.5\n", "dependencies / git cat-file --batch",
              seconds(o).c_str(), seconds(b).c_str(), o / b);
  return 0;
}
