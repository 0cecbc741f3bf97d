#pragma once
// The dependencies command: the import graph of the local modules at a commit.

#include "git.h"
#include "request.h"
#include "result.h"

#include <string>

// Reads the candidate sources of `tip` in one batch, parses their imports and
// resolves them into the graph. Throws "Invalid dependency object" when the
// batch answers with another object or size than the tree listed.
Graph dependencies(const Git& git, const std::string& tip);

// dependencies <commit>: fills Result.Graph.
void importGraph(Request& request);
