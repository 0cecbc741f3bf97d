#pragma once
// A benchmark repository around one long-lived file: `commits` commits over
// many small files, and every third commit edits a few lines of
// "hot/long.txt" (`lines` lines to start, growing now and then). Written with
// one "git fast-import"; the same arguments give the same repository.

#include "synthetic.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline const char* const kLongFile = "hot/long.txt";

// Creates the repository at `folder` and returns its tip commit id.
inline std::string makeLongFileRepository(const std::string& folder, int commits, int lines) {
  std::filesystem::create_directories(folder);
  gitIn(folder, "", {"init", "-q", "-b", "main"});
  uint64_t seed = 42;
  const auto next = [&seed](uint64_t bound) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((seed >> 33) % bound);
  };
  const auto data = [](std::string& stream, const std::string& bytes) {
    stream += "data " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
  };
  std::vector<std::string> hot;
  for (int i = 0; i < lines; ++i) hot.push_back("line " + std::to_string(i) + " of the long file");
  const std::vector<std::string> authors = {"Ada Example <ada@example.com>",
                                            "Bo Other <bo@example.com>",
                                            "Cy Third <cy@example.com>"};
  std::string stream;
  for (int c = 0; c < commits; ++c) {
    const std::string who = authors[next(authors.size())];
    const std::string when = std::to_string(1600000000 + int64_t(c) * 3600) + " +0000";
    stream += "commit refs/heads/main\nmark :" + std::to_string(c + 1) + "\n";
    stream += "author " + who + " " + when + "\ncommitter " + who + " " + when + "\n";
    data(stream, "change " + std::to_string(c));
    if (c > 0) stream += "from :" + std::to_string(c) + "\n";
    for (int f = 0; f < 3; ++f) {
      stream += "M 100644 inline src/m" + std::to_string(next(400)) + "/f" +
                std::to_string(next(20)) + ".txt\n";
      data(stream, "version " + std::to_string(c) + "\n" + std::string(next(400), 'x') + "\n");
    }
    if (c % 3 != 0) continue;
    for (int k = 0; k < 4; ++k)
      hot[next(hot.size())] = "edited in " + std::to_string(c) + " at " + std::to_string(k);
    if (c % 30 == 0)
      hot.insert(hot.begin() + static_cast<long>(next(hot.size())), "inserted " + std::to_string(c));
    std::string content;
    for (const auto& line : hot) content += line + "\n";
    stream += "M 100644 inline " + std::string(kLongFile) + "\n";
    data(stream, content);
  }
  gitIn(folder, stream, {"fast-import", "--quiet"});
  gitIn(folder, "", {"read-tree", "--reset", "-u", "HEAD"});
  return gitIn(folder, "", {"rev-parse", "HEAD"}).substr(0, 40);
}

// Two workloads timed in turns, so that drift of the machine's load touches
// both alike: the median seconds of each and the median of the ratios b / a
// of the pairs. Each call returns seconds.
struct Pairs {
  double a = 0, b = 0, ratio = 0;
};
template <typename A, typename B>
Pairs alternate(int runs, A a, B b) {
  a();
  b();  // warm the object caches for both
  std::vector<double> first, second, ratios;
  for (int i = 0; i < runs; ++i) {
    first.push_back(a());
    second.push_back(b());
    ratios.push_back(second.back() / first.back());
  }
  const auto middle = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  return {middle(first), middle(second), middle(ratios)};
}
