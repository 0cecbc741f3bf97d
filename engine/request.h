#pragma once
// Request: one run of the engine: its arguments, the repository's git runner,
// the result being filled and, for answers encoded ahead, the encoded bytes.

#include "bytes.h"
#include "git.h"
#include "result.h"

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

struct Request {
  Request(std::vector<std::string> arguments, std::string repo);

  // The argument at `position`, or "" when absent.
  std::string arg(size_t position) const;
  // The argument at `position` as a full lower-case object id; otherwise fails "Invalid object".
  std::string object(size_t position) const;

  std::vector<std::string> arguments;
  Git git;
  Result result;
  // An answer in parts, written in order instead of `result` when set; their
  // views point into `held` (or outlive the request).
  std::optional<EncodedPieces> parts;
  std::optional<Bytes> held;
  // Waits for the repository checks that run alongside the command and throws
  // their failure. A command that may print or store anything calls it first.
  std::function<void()> settle = [] {};
  // Work on the answer that goes on while it is written, such as storing it;
  // waited for before the run ends (last, so that it ends before what it reads).
  std::future<void> storing;
};

// True for 40 to 64 lower-case hexadecimal digits.
bool isObjectId(std::string_view text);

// Writes all bytes to a file descriptor in as few writes as it takes; throws
// Failure. `written`, when given, hears of each stretch of `bytes` once it
// has gone out.
void writeAll(int fd, std::string_view bytes,
              const std::function<void(std::string_view)>& written = {});
// The same for parts, in order, without joining the long ones first; `written`
// hears of the long ones.
void writeAll(int fd, const EncodedPieces& parts,
              const std::function<void(std::string_view)>& written = {});

// Writes one progress line to standard output at once.
void progress(const std::string& text);
