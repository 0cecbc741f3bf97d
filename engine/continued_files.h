#pragma once
// The files of a tip that moved forward: a stored answer's encoded files with
// the changes from its tip to the new one applied, so that a long tree is
// neither listed nor measured again for a few changed paths. The stored
// elements of unchanged paths are reused as they are.

#include "git.h"
#include "result.h"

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

// The encoded files of `tip` ("ls-tree -r" order), given the encoded files of
// `savedTip`, which must be an ancestor. Nothing when the stored list cannot
// be taken as it is (a path written lossily, an order git does not list in)
// or git answers anything unexpected: the caller then lists the tree.
std::optional<ContinuedFiles> continuedFiles(const Git& git, std::string_view savedFiles,
                                             const std::string& savedTip, const std::string& tip);
