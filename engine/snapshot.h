#pragma once
// Tree snapshots: every tracked entry of a commit with its size and line
// count. Counts come from the cache first; the rest are read through one
// "cat-file --batch" run, each distinct blob once, and saved for later runs.

#include "git.h"
#include "request.h"
#include "result.h"

#include <string>
#include <vector>

// Files larger than this are never counted.
inline constexpr int64_t kCountLimit = 16777216;

// The entries of `revision` in the order "ls-tree -r" lists them. `Lines` is
// the count, or -1 for links, submodules, files over the limit, content with a
// NUL byte and blobs git did not hand over as asked.
std::vector<File> snapshot(const Git& git, const std::string& revision);

// tree <commit>: fills Files.
void treeCommand(Request& request);
