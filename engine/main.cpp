// tessary: one command per run. Every failure ends here: one message and a
// line feed on standard error, exit status 1, no result line.

#include "cache.h"
#include "demo.h"
#include "dispatch.h"
#include "failure.h"
#include "request.h"

#include <csignal>
#include <exception>
#include <future>
#include <string>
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
  // The two checks do not depend on each other: both run at once, and are
  // judged in order.
  auto prefix = std::async(std::launch::async,
                           [&] { return request.git.capture({"rev-parse", "--show-prefix"}); });
  const std::string inside = request.git.run({"rev-parse", "--is-inside-work-tree"});
  if (inside != "true") throw Failure("Select the root of a Git working tree.");
  const Git::Outcome shown = prefix.get();
  if (shown.status != 0) throw Failure(shown.error);
  if (!shown.output.empty() && shown.output != "\n")
    throw Failure("Select the root of a Git working tree.");

  dispatch(request);
  if (request.stored) {
    writeAll(1, request.stored->view());
    writeAll(1, "\n");
  } else if (request.encoded) {
    request.encoded->push_back('\n');
    writeAll(1, *request.encoded);
  } else {
    writeAll(1, encode(request.result) + "\n");
  }
  return 0;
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
