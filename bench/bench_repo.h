#pragma once
// Shared by the file benchmarks: a large repository built once with git
// fast-import in a temporary folder, and timing of whole program runs.
//
// The history holds `commits` commits over many small files; every third
// commit edits a few lines of one long-lived file "hot/long.txt".

#include "git.h"
#include "process.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

inline const char* const kHot = "hot/long.txt";

// A folder removed with everything in it at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void data(std::string& stream, const std::string& content) {
  stream += "data " + std::to_string(content.size()) + "\n" + content + "\n";
}

// Builds the repository at `root` and returns the tip commit id.
inline std::string buildRepository(const std::string& root, int commits, int hotLines) {
  std::filesystem::create_directories(root);
  const Git git(root);
  git.run({"init", "-q", "-b", "main"});
  uint64_t seed = 42;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(seed >> 33);
  };
  std::vector<std::string> hot(static_cast<size_t>(hotLines));
  for (size_t i = 0; i < hot.size(); ++i) hot[i] = "line " + std::to_string(i) + " of the long file";
  const std::vector<std::string> authors = {"Ada Example <ada@example.com>",
                                            "Bo Other <bo@example.com>",
                                            "Cy Third <cy@example.com>"};
  std::string stream;
  for (int c = 0; c < commits; ++c) {
    const std::string who = authors[next() % authors.size()];
    const std::string when = std::to_string(1600000000 + c * 3600) + " +0000";
    stream += "commit refs/heads/main\nmark :" + std::to_string(c + 1) + "\n";
    stream += "author " + who + " " + when + "\ncommitter " + who + " " + when + "\n";
    data(stream, "change " + std::to_string(c));
    if (c > 0) stream += "from :" + std::to_string(c) + "\n";
    for (int f = 0; f < 3; ++f) {
      const std::string path = "src/m" + std::to_string(next() % 400) + "/f" +
                               std::to_string(next() % 20) + ".txt";
      stream += "M 100644 inline " + path + "\n";
      data(stream, "version " + std::to_string(c) + "\n" + std::string(next() % 400, 'x') + "\n");
    }
    if (c % 3 == 0) {
      for (int k = 0; k < 4; ++k)
        hot[next() % hot.size()] = "edited in " + std::to_string(c) + " at " + std::to_string(k);
      if (c % 30 == 0) hot.insert(hot.begin() + next() % hot.size(), "inserted " + std::to_string(c));
      std::string content;
      for (const auto& line : hot) content += line + "\n";
      stream += "M 100644 inline " + std::string(kHot) + "\n";
      data(stream, content);
    }
  }
  Git::Stream import(git, {"fast-import", "--quiet"}, std::move(stream), ErrorMode::PassThrough);
  import.child().readAll();
  import.finish();
  git.run({"read-tree", "--reset", "-u", "HEAD"});
  return git.run({"rev-parse", "HEAD"});
}

// The engine program beside this benchmark in build/bin.
inline std::string tessary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tessary").string();
}

// Runs a program to its end and returns its standard output.
inline std::string runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  Child child(Spawn{program, arguments, "", {"PATH=/usr/bin:/bin", "HOME=/nonexistent"}}, "",
              OutputMode::Pipe, ErrorMode::Discard);
  std::string out = child.readAll();
  if (child.wait() != 0) std::abort();
  return out;
}

// Median wall times in seconds of `runs` calls of each, taken in turns so
// that drift of the machine's load touches both alike.
struct Times {
  double bare;
  double ours;
};
inline Times compare(int runs, const std::function<void()>& bare,
                     const std::function<void()>& ours) {
  auto seconds = [](const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bare();
  ours();  // warm the object caches for both
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(seconds(bare));
    b.push_back(seconds(ours));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return {a[a.size() / 2], b[b.size() / 2]};
}

}  // namespace bench
