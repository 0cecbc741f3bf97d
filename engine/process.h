#pragma once
// Child: one started program with pipes, never through a shell.
//
// Standard input is fed from a prepared buffer, standard output is read by
// the caller (whole or as a stream) and standard error is collected, discarded
// or passed through. All three are served in one poll loop, so a large input
// can never deadlock against a full output pipe. The destructor kills and
// reaps a child that was not waited for.
//
// A child is killed when the thread that started it ends (and so when the
// process dies, however it dies): start, read and wait for a child on one
// thread, as every owner here does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Spawn {
  std::string program;
  std::vector<std::string> arguments;  // without the program name
  std::string directory;               // working directory; "" keeps ours
  std::vector<std::string> environment;  // "NAME=value"; replaces ours entirely
};

// Collect keeps a bounded head and tail; CollectAll keeps everything (for tests and tools).
enum class ErrorMode { Collect, CollectAll, Discard, PassThrough };
enum class OutputMode { Pipe, Discard };

// Standard error kept as a bounded head and tail with a count of what fell between.
class ErrorLog {
 public:
  static constexpr size_t kKeep = 32768;
  void keepAll() { all_ = true; }
  void append(std::string_view bytes);
  std::string text() const;

 private:
  std::string head_;
  std::string tail_;  // ring buffer of the newest bytes once full
  size_t tailStart_ = 0;
  size_t dropped_ = 0;
  bool all_ = false;
};

class Child {
 public:
  // Starts the program; throws Failure with the platform's error text when it cannot start.
  Child(const Spawn& spawn, std::string input, OutputMode output, ErrorMode error);
  // The same with standard input left open: feed() adds to it while the child
  // runs, and it closes once endInput() or wait() is called and all is written.
  struct Fed {};
  Child(const Spawn& spawn, Fed, OutputMode output, ErrorMode error);
  void feed(std::string_view bytes);
  void endInput();
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads up to `size` bytes of standard output; 0 means end of output.
  // Throws Failure when the read fails.
  size_t read(char* buffer, size_t size);

  // Reads the rest of standard output.
  std::string readAll();

  // Drains what is left and reaps the child: its exit status, or 128 plus the signal.
  int wait();
  // After wait(): the signal that killed the child, or 0 when it exited.
  int signal() const { return signal_; }
  // After wait(): "exit status N", or the text of the signal that killed it.
  std::string exitText() const;

  std::string errorText() const { return errors_.text(); }
  int pid() const { return pid_; }

 private:
  Child(const Spawn& spawn, std::string input, OutputMode output, ErrorMode error, bool fed);
  // Serves input and standard error until output is readable or everything is closed.
  void pump(bool wantOutput);

  int pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::string input_;
  size_t written_ = 0;
  bool fed_ = false;         // input comes through feed()
  bool inputEnded_ = false;  // nothing more will be fed
  ErrorLog errors_;
  int status_ = -1;
  int signal_ = 0;
};

// Pull reader over a child's output with the two reads that git's formats need.
class Reader {
 public:
  explicit Reader(Child& child) : child_(child) {}
  // Appends bytes up to (not including) `delimiter` to `out`; consumes the delimiter.
  // Returns false at end of output; `out` then holds what was left.
  bool until(char delimiter, std::string& out);
  // Appends exactly `size` bytes; returns false when the output ends first.
  bool exact(size_t size, std::string& out);

 private:
  bool fill();
  Child& child_;
  std::string buffer_;
  size_t position_ = 0;
  bool ended_ = false;
};
