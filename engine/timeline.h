#pragma once
// File history: the versions of one file along the first-parent chain of a
// commit, following renames, newest first, each with its line count.

#include "git.h"
#include "request.h"
#include "result.h"

#include <optional>
#include <string>
#include <vector>

// The revisions of `path` from `tip` back, or none when it has no history; throws Failure.
std::optional<std::vector<Revision>> revisions(const Git& git, const std::string& tip,
                                               const std::string& path);

// timeline <commit> <path>: fills Revisions.
void timelineCommand(Request& request);
