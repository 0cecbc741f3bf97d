#pragma once
// Blame: every line of one regular text file at one commit, attributed to
// the commit that last changed it. Files over 2000000 bytes or 50000 line
// feeds, binary files and anything but a regular file are refused first.

#include "git.h"
#include "request.h"
#include "result.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr int64_t kBlameBytes = 2000000;
inline constexpr int64_t kBlameLines = 50000;

// The attributions of `path` at commit `tip`, in line order; throws Failure.
std::vector<Attribution> blame(const Git& git, const std::string& tip, const std::string& path);

// The records of "git blame --line-porcelain" output, one per code line.
std::vector<Attribution> parseBlame(std::string_view text);

// blame <commit> <path>: fills Blame.
void blameCommand(Request& request);
