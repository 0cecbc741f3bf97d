#pragma once
// Synthetic repositories for benchmarks, written with "git fast-import":
// a first-parent line on main with side branches merged into it, files
// edited a line at a time, renames and a pool of authors. The same shape and
// seed give the same repository.

#include <cstdint>
#include <string>

struct Shape {
  int commits = 1000;   // first-parent commits on main, merges included
  int files = 1000;     // files created by the first commit
  int authors = 20;
  int merges = 10;      // merge commits on main, each bringing in one side branch
  int side = 3;         // commits on each side branch
  int renames = 10;     // commits on main that rename a file
  uint64_t seed = 1;
};

// Creates a repository at `folder` (which must not exist) holding `shape` on
// branch main; throws std::runtime_error when git fails.
void makeRepository(const std::string& folder, const Shape& shape);

// Adds one commit on main that edits one file; returns nothing, throws on failure.
void addCommit(const std::string& folder, int number);

// Runs git in `folder` and returns its output; throws on failure.
std::string gitIn(const std::string& folder, const std::string& input,
                  const std::initializer_list<std::string>& arguments);

// A repository of about `commits` commits in all (a quarter of them on the
// first-parent line), built under `folder` on first use and reused after.
std::string sharedRepository(const std::string& folder, int commits);

// The repository of a core or shell benchmark from its command line
// ([commits, default 80000] [work folder, default $TMPDIR/vistrel-bench]),
// with HOME and XDG_DATA_HOME pointed into the work folder.
std::string benchRepository(int argc, char** argv);
