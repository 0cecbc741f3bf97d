// dependencies on 50,000 JavaScript/TypeScript files with long import chains
// and several cycles, against a bare "git cat-file --batch" read of the same
// blobs. Target: at most 1.5 times the bare read.
//
// Usage: dependencies_bench [files [folder]]: the repository is built in a
// temporary folder, or kept in `folder` and reused by later runs.

#include "dependencies.h"
#include "failure.h"
#include "git.h"
#include "result.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string fileName(int i) {
  char buffer[64];
  const char* ext = i % 4 == 0 ? "tsx" : i % 4 == 1 ? "ts" : i % 4 == 2 ? "js" : "jsx";
  std::snprintf(buffer, sizeof buffer, "src/d%03d/m%05d.%s", i / 100, i, ext);
  return buffer;
}

// A module that imports the next one in its chain of 10,000, two outside
// packages and, every 5,000 files, one of its predecessors (a cycle).
std::string moduleText(int i, int count) {
  std::string s;
  s += "// Module " + std::to_string(i) + " of the synthetic tree.\n";
  s += "import React, { useState } from 'react'\n";
  s += "import type { Options } from \"@scope/options\"\n";
  if ((i + 1) % 10000 != 0 && i + 1 < count) {
    std::string next = fileName(i + 1);
    next = next.substr(0, next.rfind('.'));
    s += "import { step" + std::to_string(i + 1) + " } from '../" + next.substr(4) + "'\n";
  }
  if (i % 5000 == 4999) {
    std::string back = fileName(i - 20);
    s += "const back = require(\"../" + back.substr(4, back.rfind('.') - 4) + "\")\n";
  }
  s += "/* The body is ordinary code: strings, templates, comments and calls.\n"
       "   import './not-an-import' stays inside this comment. */\n";
  for (int line = 0; line < 12; ++line) {
    s += "export function step" + std::to_string(i) + "_" + std::to_string(line) +
         "(value: number, label = 'item') {\n"
         "  const text = `${label}: ${value * " + std::to_string(line) + "}` // template\n"
         "  return { text, doubled: value + value, flag: \"ok\" } as const\n"
         "}\n";
  }
  return s;
}

std::string buildRepository(const std::string& root, int count) {
  const Git git(root);
  git.run({"init", "-q", "-b", "main", "--template="});
  std::string stream =
      "commit refs/heads/main\n"
      "committer Bench <bench@example.com> 1700000000 +0000\n"
      "data 5\nbench\n";
  for (int i = 0; i < count; ++i) {
    const std::string text = moduleText(i, count);
    stream += "M 100644 inline " + fileName(i) + "\ndata " + std::to_string(text.size()) + "\n" +
              text + "\n";
  }
  stream += "\n";
  Git::Stream importer(git, {"fast-import", "--quiet"}, std::move(stream), ErrorMode::PassThrough);
  importer.finish();
  git.run({"repack", "-adq"});
  return git.run({"rev-parse", "HEAD"});
}

// The batch input of every blob of the tree.
std::string blobIds(const Git& git, const std::string& tip) {
  const std::string listing = git.run({"ls-tree", "-rz", "--object-only", tip});
  std::string input;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\0', start);
    if (end == std::string::npos) end = listing.size();
    input.append(listing, start, end - start);
    input += '\n';
    start = end + 1;
  }
  return input;
}

// The same blobs read through one batch, with no work on them.
size_t bareRead(const Git& git, const std::string& input) {
  Git::Stream stream(git, {"cat-file", "--batch"}, input);
  std::vector<char> buffer(65536);
  size_t total = 0;
  while (const size_t n = stream.child().read(buffer.data(), buffer.size())) total += n;
  stream.finish();
  return total;
}

// The best of `runs` timings of each, taken in turns so that both see the same machine.
std::pair<double, double> bestOfBoth(int runs, const std::function<void()>& first,
                                     const std::function<void()>& second) {
  double best[2] = {1e300, 1e300};
  for (int i = 0; i < runs; ++i) {
    int slot = 0;
    for (const auto* work : {&first, &second}) {
      const auto start = std::chrono::steady_clock::now();
      (*work)();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best[slot] = std::min(best[slot], took.count());
      ++slot;
    }
  }
  return {best[0], best[1]};
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
  const bool keep = argc > 2;
  std::string folder = keep ? std::string(argv[2])
                            : (fs::temp_directory_path() / "vistrel-bench-XXXXXX").string();
  if (!keep && !::mkdtemp(folder.data())) return 2;
  int status = 0;
  try {
    const std::string root = folder + "/repo";
    const bool reuse = keep && fs::exists(root + "/.git");
    fs::create_directories(root);
    const Git git(root);
    const std::string tip = reuse ? git.run({"rev-parse", "HEAD"}) : buildRepository(root, count);

    const std::string ids = blobIds(git, tip);
    size_t bytes = 0;
    Graph graph;
    size_t encoded = 0;
    const auto [bare, full] = bestOfBoth(
        7, [&] { bytes = bareRead(git, ids); },
        [&] {
          Result result;
          result.Graph = dependencies(git, tip);
          encoded = encode(result).size();
          graph = std::move(*result.Graph);
        });
    std::printf("files %d, blob bytes %zu, nodes %zu, edges %lld, unresolved %lld, cycles %lld,"
                " answer %zu bytes\n",
                count, bytes, graph.Nodes.size(), static_cast<long long>(graph.Edges),
                static_cast<long long>(graph.Unresolved), static_cast<long long>(graph.Components),
                encoded);
    std::printf("bare cat-file --batch read: %.3f s\n", bare);
    std::printf("dependencies with encoding: %.3f s\n", full);
    std::printf("ratio %.2f (target at most 1.50)\n", full / bare);
    status = full / bare <= 1.5 ? 0 : 1;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    status = 2;
  }
  std::error_code ignored;
  if (!keep) fs::remove_all(folder, ignored);
  return status;
}
