#pragma once
// Tree snapshots: every tracked entry of a commit with its size and line
// count. Counts come from the cache first; the rest are read through one
// "cat-file --batch" run, each distinct blob once, and saved for later runs.

#include "cache.h"
#include "git.h"
#include "request.h"
#include "result.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Files larger than this are never counted.
inline constexpr int64_t kCountLimit = 16777216;

// The entries of `revision` in the order "ls-tree -r" lists them. `Lines` is
// the count, or -1 for links, submodules, files over the limit, content with a
// NUL byte and blobs git did not hand over as asked.
std::vector<File> snapshot(const Git& git, const std::string& revision);
// The same, leaving to `rest` the end of storing its counts and the release
// of what it read with, for the caller to run meanwhile.
std::vector<File> snapshot(const Git& git, const std::string& revision,
                           std::function<void()>& rest);

// One entry as "ls-tree -rl" describes it: `Lines` 0 while it is still to be
// counted, -1 when it is not countable.
File treeEntry(std::string_view mode, std::string_view id, int64_t size, std::string_view path);

class BlobCounter;

// Counts the lines of entries found some other way, as a listing counts them,
// through a git that starts when it is made, to be ready once the entries
// are known.
class LineCounter {
 public:
  explicit LineCounter(const Git& git);
  ~LineCounter();
  LineCounter(const LineCounter&) = delete;
  LineCounter& operator=(const LineCounter&) = delete;
  // Nothing will be read: its git ends now (measure() still waits for
  // its end and fails as it failed).
  void readNothing();
  // Fills in the count of every entry whose `Lines` is 0: from `known` (counts
  // by blob id, as the cache gave them), or read once per distinct blob.
  // Returns the counts read, for the caller to save (views of the entries'
  // ids); once only.
  LineCounts measure(std::vector<File>& files, const LineCounts& known);

 private:
  std::unique_ptr<BlobCounter> counter_;
};

// tree <commit>: fills Files.
void treeCommand(Request& request);
