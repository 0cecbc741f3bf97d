// tessary: one command per run. Every failure ends here: one message and a
// line feed on standard error, exit status 1, no result line.

#include "cache.h"
#include "demo.h"
#include "dispatch.h"
#include "failure.h"
#include "request.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

int run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw Failure("Expected command");
  const std::string& word = arguments[0];
  if (word == "clear") {
    try {
      clearCache();
    } catch (...) {
    }
    return 0;
  }
  if (word == "demo") {
    writeAll(1, buildDemo() + "\n");
    return 0;
  }
  if (arguments.size() < 2) throw Failure("Expected repository root");
  if (arguments[1].empty() || arguments[1][0] != '/')
    throw Failure("The repository root must be an absolute path.");

  Request request(arguments, arguments[1]);
  // One git run answers both checks; it runs alongside the command, and is
  // judged before anything the command prints, stores or fails with. It
  // starts right after the command's own first git (whose answer is usually
  // the longer wait), or when judged.
  std::optional<Git::Started> checks;
  bool begun = false;
  const auto startChecks = [&] {
    if (begun) return;
    begun = true;
    checks.emplace(request.git,
                   std::vector<std::string>{"rev-parse", "--is-inside-work-tree", "--show-prefix"});
  };
  request.git.afterFirstStart(startChecks);
  std::optional<std::string> failure;
  bool judged = false;
  request.settle = [&] {
    if (!judged) {
      judged = true;
      try {
        startChecks();
        const Git::Outcome outcome = checks->outcome();
        // "true", then the folder's path below the root, empty at the root.
        if (outcome.status != 0) failure = outcome.error;
        else if (outcome.output != "true\n\n" && outcome.output != "true\n")
          failure = "Select the root of a Git working tree.";
      } catch (const std::exception& error) {
        failure = error.what();
      }
    }
    if (failure) throw Failure(*failure);
  };
  dispatch(request);
  // A long answer's pages go back to the system as soon as they are written
  // (while the reader takes the rest), not all at the end, unless the answer
  // is still being stored from: then the ones written so far go once it is.
  std::vector<std::string_view> unreleased;
  const auto release = [&](std::string_view written) {
    unreleased.push_back(written);
    if (request.storing.valid() &&
        request.storing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    for (const std::string_view part : unreleased) request.held->release(part);
    unreleased.clear();
  };
  if (request.parts) {
    if (request.held) writeAll(1, *request.parts, release);
    else writeAll(1, *request.parts);
    writeAll(1, "\n");
  } else {
    writeAll(1, encode(request.result) + "\n");
  }
  if (request.storing.valid()) request.storing.get();
  // Everything is written and stored: the system takes back the answer's
  // buffers and the cache's connections at once, much faster than freeing
  // them one by one would.
  checks.reset();
  std::_Exit(0);
}

void fail(const std::string& message) {
  try {
    writeAll(2, message + "\n");
  } catch (...) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away must become a write error, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    fail(error.what());
  } catch (...) {
    fail("Unexpected failure");
  }
  return 1;
}
