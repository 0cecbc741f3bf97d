/*
 * Both commands end in the same scan, which compares HEAD with the expected commit, looks for
 * configured filters, reads git's status rows and compares HEAD once more. The watch command first
 * fills in the branch and tip and starts the scan only when the tips agree, while the other
 * command goes straight to it. A failed check throws, so no rows reach the result.
 */
#include "working.h"

#include "failure.h"
#include "fields.h"

#include <algorithm>
#include <cctype>

namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A clean or process filter would run an outside program on every file that
// git status has to look into.
bool configuresFilter(const Git& git) {
  const std::string names = git.run({"config", "--name-only", "--list"});
  std::string_view rest = names;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string name(rest.substr(0, end));
    // A last name without a line feed takes the whole rest with it, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // non-ASCII byte may have as plain char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.starts_with("filter.") && (endsWith(name, ".clean") || endsWith(name, ".process")))
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> workingChanges(const Git& git, const std::string& tip) {
  if (git.run({"rev-parse", "HEAD"}) != tip)
    throw Failure("Open the checked-out branch and refresh the index before scanning.");
  if (configuresFilter(git))
    throw Failure(
        "Scan unavailable because this repository configures a custom Git clean or process "
        "filter.");
  // Without rename detection each record is one item. With -z a rename would add its old path as
  // an item without a status.
  const std::string status =
      git.run({"-c", "core.untrackedCache=false", "status", "--porcelain=v1", "--no-renames",
               "--ignore-submodules=all", "--untracked-files=all", "-z"});
  std::vector<std::string> rows;
  // Two status letters and a space come before the path, so an item of three characters or fewer
  // names no file.
  for (const std::string_view item : splitNul(status))
    if (item.size() > 3) rows.emplace_back(item);
  if (git.run({"rev-parse", "HEAD"}) != tip)
    throw Failure("HEAD changed during scan. Refresh the index.");
  if (rows.empty()) return std::nullopt;
  return rows;
}

void watchCommand(Request& request) {
  const std::string expected = request.arg(2);
  Result& result = request.result;
  result.Branch = request.git.run({"branch", "--show-current"});
  if (result.Branch.empty()) result.Branch = "Detached HEAD";
  // On a branch without commits HEAD does not resolve; Tip then stays empty and no scan starts.
  if (request.git.succeeds({"rev-parse", "--verify", "HEAD"}))
    result.Tip = request.git.run({"rev-parse", "HEAD"});
  if (!result.Tip.empty() && result.Tip == expected)
    result.Working = workingChanges(request.git, result.Tip);
}

void workingCommand(Request& request) {
  request.result.Working = workingChanges(request.git, request.object(2));
}
