/*
 * Finds the command by its word in a fixed table and runs it, settling the repository checks
 * either before the command or after it, as the entry says. Whichever way is taken, a failure of
 * the checks comes out ahead of the command's own.
 */
#include "dispatch.h"

#include "dependencies.h"
#include "blame.h"
#include "failure.h"
#include "overview.h"
#include "snapshot.h"
#include "text_queries.h"
#include "timeline.h"
#include "working.h"

#include <exception>
#include <string_view>

namespace {

struct Entry {
  std::string_view word;
  void (*run)(Request&);
  bool alongside;  // may run while the repository checks still run
};

constexpr Entry kCommands[] = {
    {"overview", overviewCommand, true},
    {"index", indexCommand, true},
    {"tree", treeCommand, false},
    {"show", showCommit, true},
    {"diff", diffCommits, true},
    {"grep", grepCommit, true},
    {"before", fileBefore, true},
    {"search", searchHistory, true},
    {"source", blobSource, true},
    {"deleted", deletedPaths, true},
    {"dependencies", importGraph, true},
    {"blame", blameCommand, true},
    {"timeline", timelineCommand, true},
    {"watch", watchCommand, true},
    {"working", workingCommand, true},
};

}  // namespace

void dispatch(Request& request) {
  const std::string word = request.arg(0);
  for (const Entry& entry : kCommands) {
    if (entry.word != word) continue;
    if (!entry.alongside) {
      request.settle();
      entry.run(request);
      return;
    }
    // The command's failure is held back until the checks are settled; if settle() throws, that
    // error leaves instead and the held one is dropped.
    std::exception_ptr failure;
    try {
      entry.run(request);
    } catch (...) {
      failure = std::current_exception();
    }
    request.settle();
    if (failure) std::rethrow_exception(failure);
    return;
  }
  // Settled here too, so a failed check is reported rather than the unknown word.
  request.settle();
  throw Failure("Unknown command");
}
