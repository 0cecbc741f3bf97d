#pragma once
// The dependencies command: the import graph of the local modules at a commit.

#include "git.h"
#include "request.h"
#include "result.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads the candidate sources of `tip` in one batch, parses their imports and
// resolves them into the graph. Throws "Invalid dependency object" when the
// batch answers with another object or size than the tree listed.
Graph dependencies(const Git& git, const std::string& tip);

// A cat-file batch header of exactly three fields naming `id` with `size` bytes.
bool batchHeaderMatches(std::string_view header, std::string_view id, int64_t size);

// dependencies <commit>: fills Result.Graph.
void importGraph(Request& request);
