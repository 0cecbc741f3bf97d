#include "overview.h"

#include "cache.h"
#include "digest.h"
#include "failure.h"
#include "history.h"
#include "result_decoder.h"
#include "snapshot.h"

#include <cctype>
#include <string_view>

namespace {

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// The commit a local branch (or HEAD for "") names, or "" when there is none.
// A branch must be an existing ref under refs/heads: revision syntax such as
// "main~3", "main:file" or an option never reaches rev-parse as a branch.
std::string tipOf(const Git& git, const std::string& branch) {
  const std::string revision = branch.empty() ? "HEAD" : "refs/heads/" + branch;
  if (!branch.empty() && !git.succeeds({"show-ref", "--verify", "--quiet", revision})) return "";
  if (!git.succeeds({"rev-parse", "--verify", "--quiet", revision + "^{commit}"})) return "";
  return git.run({"rev-parse", "--verify", revision + "^{commit}"});
}

void branchOverview(Request& request, bool reuse) {
  const Git& git = request.git;
  Result& result = request.result;
  const std::string branch = request.arg(2);
  result.Branch = branch;
  if (branch.empty()) {
    result.Branch = git.run({"branch", "--show-current"});
    if (result.Branch.empty()) result.Branch = "Detached HEAD";
  }
  result.Branches = words(git.run({"for-each-ref", "--format=%(refname:short)", "refs/heads"}));
  result.Shallow = git.run({"rev-parse", "--is-shallow-repository"}) == "true";

  result.Tip = tipOf(git, branch);
  if (result.Tip.empty()) {
    if (branch.empty() && result.Branches.empty()) return;  // no commit yet
    throw Failure("Branch unavailable");
  }
  const std::string& tip = result.Tip;
  const std::string key = sha256Hex(git.repo() + '\0' + result.Branch + '\0' +
                                    (result.Shallow ? "true" : "false"));
  const std::string header = encode(result);

  std::string revision = tip;
  std::vector<Commit> saved;
  if (reuse && !result.Shallow) {
    if (std::optional<std::string> entry = cache(key)) {
      const size_t newline = entry->find('\n');
      if (newline != std::string::npos && std::string_view(*entry).substr(0, newline) == header &&
          newline + 1 < entry->size()) {
        entry->erase(0, newline + 1);
        request.encoded = std::move(*entry);
        return;
      }
      const std::string_view body =
          newline == std::string::npos ? std::string_view(*entry)
                                       : std::string_view(*entry).substr(newline + 1);
      if (std::optional<Result> old = decodeResult(body)) {
        if (old->Tip == tip) {
          result.Timeline = std::move(old->Timeline);
          result.Commits = std::move(old->Commits);
          result.Files = std::move(old->Files);
          return;
        }
        // Saved author texts stay right only while the mailmap is unchanged.
        if (!old->Commits.empty() && isObjectId(old->Tip) &&
            git.succeeds({"merge-base", "--is-ancestor", old->Tip, tip}) &&
            git.succeeds({"diff", "--quiet", "--no-ext-diff", "--no-textconv", old->Tip, tip,
                          "--", ".mailmap"})) {
          revision = old->Tip + ".." + tip;
          saved = std::move(old->Commits);
        }
      }
    }
  }

  progress("Reading commit history\u2026");
  result.Timeline = words(git.run({"rev-list", "--first-parent", "--reverse", tip}));
  if (revision == tip && result.Timeline.size() >= kParallelTimeline && !result.Shallow) {
    result.Commits = parallelHistory(git, words(git.run({"rev-list", tip, "--"})));
  } else {
    result.Commits = history(git, "", {revision});
  }
  result.Commits.insert(result.Commits.end(), std::make_move_iterator(saved.begin()),
                        std::make_move_iterator(saved.end()));
  saved = {};

  progress("Measuring tracked files\u2026");
  result.Files = snapshot(git, tip);

  std::string encoded = encode(result);
  writeCache(key, header, encoded);
  request.encoded = std::move(encoded);
}

}  // namespace

void overviewCommand(Request& request) { branchOverview(request, true); }
void indexCommand(Request& request) { branchOverview(request, false); }
