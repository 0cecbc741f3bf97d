#pragma once
// The working-tree scan behind the change watch: the checked-out branch, the
// commit at HEAD and, while HEAD is the expected commit, git's status rows.
// The scan never writes into the repository and refuses to run where git
// status could start a configured clean or process filter.

#include "git.h"
#include "request.h"

#include <optional>
#include <string>
#include <vector>

// Status rows ("XY path", path never quoted) in git's order, or none when the
// tree is clean. Throws Failure when HEAD is not `tip` before or after the scan.
std::optional<std::vector<std::string>> workingChanges(const Git& git, const std::string& tip);

// watch <expected tip>: fills Branch, Tip and, when the tips agree, Working.
void watchCommand(Request& request);

// working <expected tip>: fills Working.
void workingCommand(Request& request);
