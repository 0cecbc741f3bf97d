#pragma once
// The branch overview: branch, branches, shallow flag, tip, first-parent
// timeline, every reachable commit with its changes and the tip's files.
// `overview` answers from the cache when the branch did not change, reads
// only the new commits when it moved forward, and reads everything
// otherwise; `index` always reads everything. Both store their answer.

#include "request.h"

// History of a first-parent timeline this long or longer is read in parallel.
inline constexpr size_t kParallelTimeline = 4000;

void overviewCommand(Request& request);  // overview <root> [branch]
void indexCommand(Request& request);     // index <root> [branch]
