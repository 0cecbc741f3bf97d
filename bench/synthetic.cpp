/*
 * Composes a whole history as one text stream in memory and hands it to a single git fast-import
 * run. A Writer gathers the stream and keeps the current path and version of each file, from which
 * makeRepository writes commit after commit. The random choices all come from one seeded engine,
 * so the order of the draws is part of the result: one draw more or less changes what follows.
 * benchRepository goes through sharedRepository, which builds only when no repository is there
 * yet.
 */
#include "synthetic.h"

#include "process.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

const std::vector<std::string> kEnvironment = {
    "PATH=/usr/bin:/bin", "GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null",
    "GIT_AUTHOR_NAME=Bench", "GIT_AUTHOR_EMAIL=bench@example.com",
    "GIT_COMMITTER_NAME=Bench", "GIT_COMMITTER_EMAIL=bench@example.com"};

// The code indexes this list modulo a literal 14, which must follow its length.
const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "render", "parse", "index",
                              "cache", "value", "store", "query", "layout", "stream", "buffer"};

// The content of one file at one version: its own lines with one edited.
std::string content(int id, int version) {
  // From 8 to 97 lines. File 100 has 18, so version 20 has its edit at index 2. The edit of
  // version 19 is plain again there, so going from one edited version to the next changes two
  // lines.
  const int lines = 8 + id % 90;
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 40);
  for (int k = 0; k < lines; ++k) {
    if (version > 0 && k == version % lines) {
      text += "    edited(" + std::to_string(version) + ");\n";
    } else {
      text += "    ";
      text += kWords[(id + k) % 14];
      text += "(" + std::to_string(id) + ", " + std::to_string(k) + ");\n";
    }
  }
  return text;
}

struct Writer {
  std::string stream;
  std::vector<std::string> paths;
  std::vector<int> versions;
  int mark = 0;
  int64_t when = 1600000000;

  void data(const std::string& bytes) {
    stream += "data " + std::to_string(bytes.size()) + "\n";
    stream += bytes;
    stream += "\n";
  }
  // Starts a commit. Its from and merge lines must come next, then its file changes; until the
  // next call, mark is this commit's number.
  void header(const std::string& ref, const std::string& author, const std::string& message) {
    when += 97;
    stream += "commit " + ref + "\nmark :" + std::to_string(++mark) + "\n";
    stream += "author " + author + " " + std::to_string(when) + " +0000\n";
    stream += "committer " + author + " " + std::to_string(when) + " +0000\n";
    data(message);
  }
  void modify(int id) {
    stream += "M 100644 inline " + paths[id] + "\n";
    // Counting up first leaves version 0 to the initial import.
    data(content(id, ++versions[id]));
  }
};

std::string author(std::mt19937_64& random, int authors) {
  const int k = static_cast<int>(random() % static_cast<uint64_t>(authors));
  return "Author " + std::to_string(k) + " <author" + std::to_string(k) + "@example.com>";
}

}  // namespace

std::string gitIn(const std::string& folder, const std::string& input,
                  const std::initializer_list<std::string>& arguments) {
  Child child(Spawn{"/usr/bin/git", arguments, folder, kEnvironment}, input, OutputMode::Pipe,
              ErrorMode::Collect);
  // Output is read to its end before the wait, since a child blocked on a full pipe would never
  // exit.
  std::string out = child.readAll();
  if (child.wait() != 0) throw std::runtime_error("git failed: " + child.errorText());
  return out;
}

void makeRepository(const std::string& folder, const Shape& shape) {
  std::filesystem::create_directories(folder);
  gitIn(folder, "", {"init", "-q", "-b", "main"});
  std::mt19937_64 random(shape.seed);
  Writer w;
  for (int id = 0; id < shape.files; ++id) {
    w.paths.push_back("src/m" + std::to_string(id % 97) + "/d" + std::to_string(id % 13) +
                      "/file" + std::to_string(id) + ".cc");
    w.versions.push_back(0);
  }
  const auto pick = [&] { return static_cast<int>(random() % static_cast<uint64_t>(shape.files)); };
  // For 20000 commits and 2000 merges this is 20000 / 2001 = 9, so merges fall on 9, 18 and so on
  // up to 18000, where mergesLeft runs out. The lower bound of 1 avoids a remainder by zero, and 0
  // means no merges.
  const int mergeEvery = shape.merges > 0 ? std::max(1, shape.commits / (shape.merges + 1)) : 0;
  const int renameEvery = shape.renames > 0 ? std::max(1, shape.commits / (shape.renames + 1)) : 0;
  int mergesLeft = shape.merges, renamesLeft = shape.renames;
  int mainMark = 0;

  w.header("refs/heads/main", author(random, shape.authors), "Initial import");
  for (int id = 0; id < shape.files; ++id) {
    w.stream += "M 100644 inline " + w.paths[id] + "\n";
    w.data(content(id, 0));
  }
  mainMark = w.mark;
  // The initial import counts as the first commit, so the loop starts at 1.
  for (int i = 1; i < shape.commits; ++i) {
    if (mergeEvery && mergesLeft > 0 && i % mergeEvery == 0) {
      --mergesLeft;
      std::vector<int> touched;
      int from = mainMark;
      for (int s = 0; s < shape.side; ++s) {
        w.header("refs/heads/side", author(random, shape.authors),
                 "Side work " + std::to_string(i) + "." + std::to_string(s));
        w.stream += "from :" + std::to_string(from) + "\n";
        const int id = pick();
        w.modify(id);
        touched.push_back(id);
        from = w.mark;
      }
      w.header("refs/heads/main", author(random, shape.authors),
               "Merge side work " + std::to_string(i));
      w.stream += "from :" + std::to_string(mainMark) + "\nmerge :" + std::to_string(from) + "\n";
      // fast-import takes a merge's tree from its first parent alone, so the side's files are
      // written again, at their current versions, to bring the changes into main.
      for (int id : touched) {
        w.stream += "M 100644 inline " + w.paths[id] + "\n";
        w.data(content(id, w.versions[id]));
      }
    } else if (renameEvery && renamesLeft > 0 && i % renameEvery == 0) {
      --renamesLeft;
      const int id = pick();
      const std::string old = w.paths[id];
      // The new name replaces the ending: file5.cc renamed at step 99 becomes file5-r99.cc. The
      // version stays, so the content is unchanged, and later edits use the new path.
      w.paths[id] = old.substr(0, old.size() - 3) + "-r" + std::to_string(i) + ".cc";
      w.header("refs/heads/main", author(random, shape.authors), "Rename " + old);
      w.stream += "from :" + std::to_string(mainMark) + "\n";
      w.stream += "R " + old + " " + w.paths[id] + "\n";
    } else {
      w.header("refs/heads/main", author(random, shape.authors),
               "Change " + std::to_string(i) + ": " + kWords[i % 14] + " handling");
      w.stream += "from :" + std::to_string(mainMark) + "\n";
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits; ++e) w.modify(pick());
    }
    mainMark = w.mark;
  }
  gitIn(folder, w.stream, {"fast-import", "--quiet"});
  // The side commits stay reachable through the merges.
  if (shape.merges > 0) gitIn(folder, "", {"branch", "-q", "-D", "side"});
}

void addCommit(const std::string& folder, int number) {
  Writer w;
  w.when = 1900000000 + number;
  w.paths = {"added/new" + std::to_string(number) + ".txt"};
  w.versions = {0};
  w.header("refs/heads/main", "Late Author <late@example.com>", "Late change");
  // Marks from an earlier import are unknown to this run, so the parent is named by branch; ^0
  // makes fast-import read the branch's existing tip.
  w.stream += "from refs/heads/main^0\n";
  w.modify(0);
  gitIn(folder, w.stream, {"fast-import", "--quiet"});
}

std::string sharedRepository(const std::string& folder, int commits) {
  const std::string root = folder + "/history-" + std::to_string(commits);
  // 80000 gives 20000 commits on main, 2000 of them merges with 30 side commits each: 20000 +
  // 60000 = 80000.
  if (!std::filesystem::exists(root + "/.git"))
    makeRepository(root, Shape{commits / 4, 20000, 150, commits / 40, 30, 200, 1});
  return root;
}

std::string benchRepository(int argc, char** argv) {
  const int commits = argc > 1 ? std::atoi(argv[1]) : 80000;
  const std::string folder =
      argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "vistrel-bench").string();
  std::filesystem::create_directories(folder);
  ::setenv("HOME", folder.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  return sharedRepository(folder, commits);
}
