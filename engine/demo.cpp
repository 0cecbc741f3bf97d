/*
 * Composes a synthetic history as one git fast-import stream and loads it into a newly made
 * repository. For each commit number a rule picks which paths change, and their content is
 * computed from the path's index and that number, so the stream depends on nothing but the clock
 * passed in. The builder then makes the folder, initialises it, imports the stream and checks out
 * the result, in that order.
 */
#include "demo.h"

#include "failure.h"
#include "git.h"
#include "paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <sys/stat.h>

namespace {

constexpr int kCommits = 140;
// Seconds between commits, about 19 hours: commit 140 is dated now and commit 1 is 139 * 70000
// seconds, some 112 days, earlier.
constexpr long long kSpacing = 70000;

// The order matters: content() and written() choose by index, and the first eight paths take turns
// in the commits and their messages.
const char* const kPaths[] = {
    "Sources/Duzez.swift", "Sources/DuzezTests.swift", "api/server.go", "api/routes.go",
    "web/index.ts", "web/styles.css", "docs/Guide.md", "README.md", "legacy.txt", "icon.bin",
    "日本語 notes.md", "web/store.ts", "web/view.ts", "web/state.ts", "go.mod", "core/model.go",
    "tools/report.py", "tools/data.py",
};

struct Committer {
  const char* name;
};
const Committer kCommitters[] = {{"Mara Lind"}, {"Tomas Okafor"}, {"Ines Duarte"}};
const char* const kDomain = "duzez.example";

std::string comments(const std::string& path, int i, int j) {
  std::string line = "// " + path + " revision " + std::to_string(i) + "\n";
  std::string out;
  // Grows by one line per commit, and as the line names the revision, a rewrite changes the whole
  // text. Path 0 has 20 lines in commit 1, path 7 has 213 at commit 140.
  const int count = i + 9 * j + 10;
  out.reserve(line.size() * count);
  for (int n = 0; n < count; ++n) out += line;
  return out;
}

std::string content(int j, int i) {
  const std::string path = kPaths[j];
  switch (j) {
    case 2:
    case 3:
      return "package api\nimport _ \"duzez/core\"\n" + comments(path, i, j);
    case 4:
      return "import {render} from './view'\nexport const version = " + std::to_string(i) + "\n" +
             comments(path, i, j);
    case 9:
      // The length is given because the text starts with NUL, where a plain C string would end at
      // once.
      return std::string("\0bin", 4);
    case 11:
      return "import './view'\nexport const store = {}\n";
    case 12:
      return "import './store'\nexport function render() {}\n";
    case 13:
      return "export const stateVersion = " + std::to_string(i) + "\n";
    case 14:
      return "module duzez\n";
    case 15:
      return "package core\n";
    case 16:
      return "from . import data\n";
    case 17:
      return "value = 1\n";
    default:
      return comments(path, i, j);
  }
}

bool written(int j, int i) {
  // Commit 1 writes all paths; later ones write path i % 8, so none is empty. Commit 12 writes
  // path 4, path 13 (12 % 8 is 4) and paths 0 and 1 (12 is a multiple of 3).
  return i == 1 || (j == 13 && i % 8 == 4) || (j < 8 && j == i % 8) || (j < 2 && i % 3 == 0);
}

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string demoStream(long long (*now)()) {
  std::string s;
  for (int i = 1; i <= kCommits; ++i) {
    const int k = i % 3;
    const std::string message =
        std::string("Update ") + kPaths[i % 8] + " \u00b7 iteration " + std::to_string(i);
    s += std::string("commit refs/heads/") + (i == 71 ? "feature" : "main") + "\n";
    s += "mark :" + std::to_string(i) + "\n";
    s += std::string("committer ") + kCommitters[k].name + " <dev" + std::to_string(k) + "@" +
         kDomain + "> " + std::to_string(now() - (kCommits - i) * kSpacing) + " +0000\n";
    // fast-import reads exactly this many bytes, so the size must count UTF-8 bytes, not
    // characters: the middle dot takes two.
    s += "data " + std::to_string(message.size()) + "\n" + message + "\n";
    // Commit 71 starts the feature branch at 70. Commit 72 names no parent and so continues main,
    // also from 70, and 73 joins the two. Both lines must stand between the message and the file
    // changes.
    if (i == 71) s += "from :70\n";
    if (i == 73) s += "merge :71\n";
    for (int j = 0; j < static_cast<int>(std::size(kPaths)); ++j) {
      if (!written(j, i)) continue;
      const std::string data = content(j, i);
      s += std::string("M 100644 inline ") + kPaths[j] + "\ndata " + std::to_string(data.size()) +
           "\n" + data + "\n";
    }
    if (i == 20) s += "R legacy.txt archived.txt\n";
    if (i == 55) s += "D archived.txt\n";
    s += "\n";
  }
  return s;
}

std::string buildDemo() {
  const std::string parent = ensureSupportFolder();
  std::random_device device;
  std::mt19937_64 random(device() ^ (static_cast<uint64_t>(secondsNow()) << 20));
  std::string folder;
  while (true) {
    folder = parent + "/Demo-Duzez-" + std::to_string(random() % 1000000000000ULL);
    // Creating the folder is itself the test for a free name, so two runs cannot both take the
    // same one; only an existing name is tried again.
    if (::mkdir(folder.c_str(), 0700) == 0) break;
    if (errno != EEXIST) throw Failure(folder + ": " + std::strerror(errno));
  }
  const Git git(folder);
  // The empty template keeps the user's own hooks and template files out, and HEAD points at main,
  // the branch the stream fills.
  git.run({"init", "-b", "main", "--template="});
  Git::Stream import(git, {"fast-import", "--quiet"}, demoStream(secondsNow), ErrorMode::PassThrough);
  import.child().readAll();
  import.finish();
  // fast-import writes objects and branches only; this fills the index and the working files from
  // them.
  git.run({"read-tree", "--reset", "-u", "HEAD"});
  return folder;
}
