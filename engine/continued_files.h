#pragma once
// The files of a tip that moved forward: a stored answer's encoded files with
// the changes from its tip to the new one applied, so that a long tree is
// neither listed nor measured again for a few changed paths. The stored
// elements of unchanged paths are reused as they are.

#include "git.h"
#include "result.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ContinuedFiles {
  EncodedPieces pieces;  // may view the stored files
  // Line counts read for the new entries, for the caller to save.
  std::vector<std::pair<std::string, int64_t>> counted;
};

// The changes from a stored tip to a new one, asked of git as soon as both
// are known, and the new entries measured as soon as they are listed: a few
// at once, more only once `wanted` (asked on another thread) says so.
class FileChanges {
 public:
  FileChanges(const Git& git, const std::string& savedTip, const std::string& tip,
              std::function<bool()> wanted);
  ~FileChanges();
  FileChanges(const FileChanges&) = delete;
  FileChanges& operator=(const FileChanges&) = delete;

  // The encoded files of the tip ("ls-tree -r" order), given the encoded
  // files of the stored tip, which must be an ancestor. Nothing when the
  // stored list cannot be taken as it is (a path written lossily, an order git
  // does not list in) or git answers anything unexpected: the caller then
  // lists the tree. Pieces may view `savedFiles`. Once only.
  std::optional<ContinuedFiles> apply(std::string_view savedFiles);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
