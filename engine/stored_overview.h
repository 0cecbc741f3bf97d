#pragma once
// A cached overview answer read back: its tip, its number of commits and the
// encoded elements of its three lists, ready to be written into a new answer
// without decoding and encoding every commit again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct StoredOverview {
  std::string Tip;
  // Views into the text given to readStoredOverview: array elements without brackets.
  std::string_view Timeline;
  std::string_view Commits;
  std::string_view Files;
};

// Nothing unless `json` is an encoded result with those lists; its commits
// and files are not read.
std::optional<StoredOverview> readStoredOverview(std::string_view json);

// The tip named by the header line at the start of a stored entry (as much
// of it as is at hand), or "" when it names none there.
std::string storedTip(std::string_view front);
