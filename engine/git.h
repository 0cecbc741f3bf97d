#pragma once
// Git: every read of the repository, through /usr/bin/git with fixed safety
// options, the repository as working directory and a replaced environment.
//
// Three ways to run: captured (output whole, failure = git's standard error),
// status-only (success or not) and streamed (output read by the caller,
// failure = "exit status N", or git's standard error when it is collected).
// A git killed by a signal fails every way of running with the signal's text:
// what it wrote before is never taken for an answer.

#include "process.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Git {
 public:
  explicit Git(std::string repo);

  const std::string& repo() const { return repo_; }

  // Runs `then` once, right after the first git that a run on the thread
  // that made this runner starts; runs on other threads do not count.
  void afterFirstStart(std::function<void()> then) { firstStart_ = std::move(then); }

  // The process description of one git run; starts nothing. Throws when the
  // run would read a working-tree .mailmap that is not a regular file.
  Spawn command(const std::vector<std::string>& arguments) const;
  // As command(), with git's output written in blocks rather than line by
  // line: for long listings, never for a run that is fed as it answers.
  Spawn buffered(const std::vector<std::string>& arguments) const;

  // Captured run: standard output less one trailing "\n" ("cat-file blob" keeps it).
  std::string run(const std::vector<std::string>& arguments) const;

  // Captured run whose output is kept exactly, for callers with their own status rules.
  // Throws when git was killed by a signal.
  struct Outcome {
    int status;
    std::string output;
    std::string error;
  };
  Outcome capture(const std::vector<std::string>& arguments) const;

  // A captured run started now and collected later by outcome(), on the
  // thread that started it; meanwhile git writes into its pipes, so it suits
  // runs that say little (one that says more waits until it is read). Gone
  // uncollected, it stops git. outcome() throws what capture() would, text()
  // what run() would, and gives what run() gives.
  class Started {
   public:
    Started(const Git& git, const std::vector<std::string>& arguments);
    Outcome outcome();
    std::string text();

   private:
    std::optional<Child> child_;
    std::string failure_;  // why it could not start
    bool blob_ = false;    // "cat-file blob": its last line feed is content
  };

  // Status-only run: true when git exits 0, false when it fails or cannot start.
  // Throws when git was killed by a signal.
  bool succeeds(const std::vector<std::string>& arguments) const;

  // Streamed run: the caller reads the child's output, then calls finish().
  class Stream {
   public:
    Stream(const Git& git, const std::vector<std::string>& arguments, std::string input,
           ErrorMode error = ErrorMode::Discard);
    // Standard input fed while git runs: child().feed(), child().endInput().
    Stream(const Git& git, const std::vector<std::string>& arguments, Child::Fed,
           ErrorMode error = ErrorMode::Discard);
    // A run prepared by command() or buffered().
    Stream(const Spawn& spawn, std::string input, ErrorMode error = ErrorMode::Discard);
    Reader& reader() { return reader_; }
    Child& child() { return child_; }
    // Waits for git; throws when it failed: its collected standard error, else
    // "exit status N"; the signal's text when it was killed.
    void finish();

   private:
    Child child_;
    Reader reader_;
    bool collected_;
  };

 private:
  // Called by every way of running once its git has started.
  void started() const;

  std::string repo_;
  std::vector<std::string> environment_;
  std::thread::id owner_ = std::this_thread::get_id();
  mutable std::function<void()> firstStart_;  // touched on owner_ only
};

// Whether /usr/bin/git knows --no-lazy-fetch (git 2.44 and later); asked once per process.
bool gitKnowsNoLazyFetch();
