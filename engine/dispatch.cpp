#include "dispatch.h"

#include "dependencies.h"
#include "blame.h"
#include "failure.h"
#include "overview.h"
#include "snapshot.h"
#include "text_queries.h"
#include "timeline.h"
#include "working.h"

#include <string_view>

namespace {

struct Entry {
  std::string_view word;
  void (*run)(Request&);
};

constexpr Entry kCommands[] = {
    {"overview", overviewCommand},
    {"index", indexCommand},
    {"tree", treeCommand},
    {"show", showCommit},
    {"diff", diffCommits},
    {"grep", grepCommit},
    {"before", fileBefore},
    {"search", searchHistory},
    {"source", blobSource},
    {"deleted", deletedPaths},
    {"dependencies", importGraph},
    {"blame", blameCommand},
    {"timeline", timelineCommand},
    {"watch", watchCommand},
    {"working", workingCommand},
};

}  // namespace

void dispatch(Request& request) {
  const std::string word = request.arg(0);
  for (const Entry& entry : kCommands) {
    if (entry.word == word) {
      entry.run(request);
      return;
    }
  }
  throw Failure("Unknown command");
}
