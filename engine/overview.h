#pragma once
// The branch overview: branch, branches, shallow flag, tip, first-parent
// timeline, every reachable commit with its changes and the tip's files.
// `overview` answers from the cache when the branch did not change, reads
// only the new commits when it moved forward, and reads everything
// otherwise; `index` always reads everything. Both store their answer.

#include "history.h"
#include "request.h"

// A whole history of more than one batch is read in parallel batches: from
// two batches on they beat one git log on every repository measured.
inline constexpr size_t kParallelCommits = kHistoryBatch + 1;

void overviewCommand(Request& request);  // overview <root> [branch]
void indexCommand(Request& request);     // index <root> [branch]
