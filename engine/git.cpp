#include "git.h"

#include "cache.h"
#include "digest.h"
#include "failure.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

const char* const kGit = "/usr/bin/git";

// Everything before the last path element, without trailing slashes.
std::string parentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  path.resize(slash);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// git reads the working tree's mailmap for these, and would wait forever on
// a FIFO (or read a device without end) in its place.
void requireReadableMailmap(const std::string& repo, const std::vector<std::string>& arguments) {
  if (arguments.empty() ||
      (arguments[0] != "log" && arguments[0] != "show" && arguments[0] != "blame"))
    return;
  struct stat status {};
  if (::stat((repo + "/.mailmap").c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw Failure("The .mailmap at the root of the working tree is not a regular file.");
}

// A child killed by a signal has answered nothing, whatever it wrote.
void refuseKilled(const Child& child) {
  if (child.signal() != 0) throw Failure(child.exitText());
}

}  // namespace

bool gitKnowsNoLazyFetch() {
  static std::once_flag once;
  static bool knows = false;
  std::call_once(once, [] {
    try {
      // Asking git costs a process per run; what a binary said is kept for as
      // long as the file stays the same one.
      struct stat file {};
      if (::stat(kGit, &file) != 0) return;  // the real run will report why git cannot start
      const std::string stamp = std::to_string(file.st_ino) + " " + std::to_string(file.st_size) +
                                " " + std::to_string(file.st_mtim.tv_sec) + "." +
                                std::to_string(file.st_mtim.tv_nsec) + " " +
                                std::to_string(file.st_ctim.tv_sec) + "." +
                                std::to_string(file.st_ctim.tv_nsec);
      const uint64_t fingerprint =
          std::stoull(sha256Hex(std::string(kGit) + '\0' + stamp).substr(0, 16), nullptr, 16);
      if (const std::optional<bool> known = knownNoLazyFetch(fingerprint)) {
        knows = *known;
        return;
      }
      Child child(Spawn{kGit, {"version"}, "", {"PATH=/usr/bin:/bin"}}, "", OutputMode::Pipe,
                  ErrorMode::Discard);
      const std::string text = child.readAll();
      if (child.wait() != 0 || text.empty()) return;
      int major = 0, minor = 0;
      if (std::sscanf(text.c_str(), "git version %d.%d", &major, &minor) == 2)
        knows = major > 2 || (major == 2 && minor >= 44);
      saveNoLazyFetch(fingerprint, knows);
    } catch (const Failure&) {
      knows = false;  // the real run will report why git cannot start
    }
  });
  return knows;
}

Git::Git(std::string repo) : repo_(std::move(repo)) {
  environment_ = {
      "PATH=/usr/bin:/bin",
      "GIT_CONFIG_NOSYSTEM=1",
      "GIT_CONFIG_GLOBAL=/dev/null",
      "GIT_TERMINAL_PROMPT=0",
      "GIT_CEILING_DIRECTORIES=" + parentOf(repo_),
      // Never fetch a missing object: a repository's own protocol.<name>.allow
      // overrides protocol.allow=never, and its remote may name a program.
      "GIT_NO_LAZY_FETCH=1",
      "GIT_ALLOW_PROTOCOL=none",
  };
}

Spawn Git::command(const std::vector<std::string>& arguments) const {
  requireReadableMailmap(repo_, arguments);
  Spawn spawn{kGit, {"--no-optional-locks"}, repo_, environment_};
  if (gitKnowsNoLazyFetch()) spawn.arguments.push_back("--no-lazy-fetch");
  for (const char* fixed : {"--literal-pathspecs", "-c", "core.hooksPath=/dev/null", "-c",
                            "core.fsmonitor=false", "-c", "protocol.allow=never", "-c",
                            "log.showSignature=false", "-c", "core.quotePath=false"})
    spawn.arguments.emplace_back(fixed);
  // What the repository's presentation settings would change in what is parsed:
  // escape codes, re-encoded texts, a root commit without its changes, blank
  // context lines without their leading space.
  for (const char* pinned : {"color.ui=never", "color.diff=never", "color.grep=never",
                             "i18n.logOutputEncoding=UTF-8", "log.showRoot=true",
                             "diff.suppressBlankEmpty=false"}) {
    spawn.arguments.emplace_back("-c");
    spawn.arguments.emplace_back(pinned);
  }
  spawn.arguments.insert(spawn.arguments.end(), arguments.begin(), arguments.end());
  return spawn;
}

void Git::started() const {
  // Only the owner's thread ever touches the hook.
  if (std::this_thread::get_id() != owner_ || !firstStart_) return;
  const std::function<void()> then = std::move(firstStart_);
  firstStart_ = nullptr;
  then();
}

Spawn Git::buffered(const std::vector<std::string>& arguments) const {
  Spawn spawn = command(arguments);
  spawn.environment.emplace_back("GIT_FLUSH=0");
  return spawn;
}

Git::Outcome Git::capture(const std::vector<std::string>& arguments) const {
  return Started(*this, arguments).outcome();
}

Git::Started::Started(const Git& git, const std::vector<std::string>& arguments)
    : blob_(arguments.size() >= 2 && arguments[0] == "cat-file" && arguments[1] == "blob") {
  try {
    child_.emplace(git.command(arguments), "", OutputMode::Pipe, ErrorMode::Collect);
  } catch (const Failure& failure) {
    failure_ = failure.what();
    return;
  }
  git.started();
}

Git::Outcome Git::Started::outcome() {
  if (!child_) throw Failure(failure_);
  std::string output = child_->readAll();
  const int status = child_->wait();
  refuseKilled(*child_);
  return {status, std::move(output), child_->errorText()};
}

std::string Git::Started::text() {
  Outcome done = outcome();
  if (done.status != 0) throw Failure(done.error);
  if (!blob_ && !done.output.empty() && done.output.back() == '\n') done.output.pop_back();
  return std::move(done.output);
}

std::string Git::run(const std::vector<std::string>& arguments) const {
  return Started(*this, arguments).text();
}

bool Git::succeeds(const std::vector<std::string>& arguments) const {
  std::optional<Child> child;
  try {
    child.emplace(command(arguments), "", OutputMode::Discard, ErrorMode::Discard);
  } catch (const Failure&) {
    return false;
  }
  started();
  const bool ok = child->wait() == 0;
  refuseKilled(*child);
  return ok;
}

Git::Stream::Stream(const Git& git, const std::vector<std::string>& arguments, std::string input,
                    ErrorMode error)
    : Stream(git.command(arguments), std::move(input), error) {
  git.started();
}

Git::Stream::Stream(const Spawn& spawn, std::string input, ErrorMode error)
    : child_(spawn, std::move(input), OutputMode::Pipe, error),
      reader_(child_),
      collected_(error == ErrorMode::Collect || error == ErrorMode::CollectAll) {}

Git::Stream::Stream(const Git& git, const std::vector<std::string>& arguments, Child::Fed fed,
                    ErrorMode error)
    : child_(git.command(arguments), fed, OutputMode::Pipe, error),
      reader_(child_),
      collected_(error == ErrorMode::Collect || error == ErrorMode::CollectAll) {
  git.started();
}

void Git::Stream::finish() {
  const int status = child_.wait();
  refuseKilled(child_);
  if (status != 0) throw Failure(collected_ ? child_.errorText() : child_.exitText());
}
