/*
 * Starts a program with its standard streams joined to pipes, exchanges bytes with it and reports
 * how it ended. The constructor builds the pipes and launches through vfork and exec. From then on
 * pump does the waiting: read calls it until output is ready, wait calls it until input and errors
 * are finished, and both keep the other streams moving so that neither side blocks on a full pipe.
 * Error bytes gather in a log that can keep just its two ends. Reader adds a buffer over read, for
 * input split by delimiter or by length.
 */
#include "process.h"

#include "failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string systemError(int code) { return std::strerror(code); }

// Resets the descriptor to -1, which makes a second close harmless and lets the other methods test
// for a stream that has ended.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Owns both ends until one is moved out by setting its member to -1; the destructor closes
// whatever is left, also when a constructor throws. Close-on-exec keeps these ends out of other
// programs started meanwhile.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw Failure(systemError(errno));
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    closeFd(read);
    closeFd(write);
  }
};

// The list borrows the strings' own memory, so they must stay alive and unchanged until exec; the
// closing null pointer is how execve finds the end.
std::vector<char*> pointers(const std::vector<std::string>& texts, const std::string* first) {
  std::vector<char*> list;
  if (first) list.push_back(const_cast<char*>(first->c_str()));
  for (const auto& text : texts) list.push_back(const_cast<char*>(text.c_str()));
  list.push_back(nullptr);
  return list;
}

}  // namespace

void ErrorLog::append(std::string_view bytes) {
  if (all_) {
    head_.append(bytes);
    return;
  }
  if (head_.size() < kKeep) {
    const size_t take = std::min(kKeep - head_.size(), bytes.size());
    head_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
  }
  // The tail is a ring whose oldest byte sits at tailStart_ once full. If kKeep were 4,
  // "abcdefghij" would leave "abcd" in the head and "ijgh" in the tail, with tailStart_ 2 and
  // dropped_ 2; text() then turns the tail back into "ghij".
  for (char c : bytes) {
    if (tail_.size() < kKeep) {
      tail_.push_back(c);
    } else {
      tail_[tailStart_] = c;
      tailStart_ = (tailStart_ + 1) % kKeep;
      ++dropped_;
    }
  }
}

std::string ErrorLog::text() const {
  std::string ordered = tail_.substr(tailStart_) + tail_.substr(0, tailStart_);
  if (dropped_ == 0) return head_ + ordered;
  return head_ + "\n... omitting " + std::to_string(dropped_) + " bytes ...\n" + ordered;
}

namespace {

// What the started child needs, prepared before it exists: between vfork and
// exec only system calls run, on memory the parent does not touch meanwhile.
struct Launch {
  const char* program;
  char* const* argv;
  char* const* envp;
  const char* directory;  // nullptr keeps ours
  int stdinFrom, stdoutTo, stderrTo;  // -1 leaves the stream as it is
  pid_t parent;
  const sigset_t* mask;  // the caller's signal mask, restored before exec
  int error = 0;         // set by the child when it cannot start
};

// dup2 clears close-on-exec on the copy, but does nothing when both numbers are equal, so that
// case clears the flag itself.
void take(int from, int to) {
  if (from < 0) return;
  if (from == to)
    ::fcntl(to, F_SETFD, 0);  // keep it open across exec
  else
    ::dup2(from, to);
}

// Shares our memory until it execs, so it starts fast however large the
// engine has grown. It dies with the thread that started it: nothing it runs
// outlives the engine, even when the engine is killed.
__attribute__((noinline)) pid_t launch(Launch& l) {
  // The parent stays suspended until the child execs or exits, so l.error is final by the time the
  // parent gets its pid back.
  const pid_t pid = ::vfork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != l.parent) ::_exit(127);  // the engine ended before the line above
  take(l.stdinFrom, 0);
  take(l.stdoutTo, 1);
  take(l.stderrTo, 2);
  // Programs rely on dying quietly of a broken pipe, which we ignore; a
  // handler of ours would not exist after exec.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaults, nullptr);
  // Runs while every signal is still blocked: the caller's mask comes back only after our handlers
  // are gone. Signals we ignore, other than SIGPIPE, stay ignored in the program.
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
        current.sa_handler != SIG_IGN)
      ::sigaction(signal, &defaults, nullptr);
  }
  ::sigprocmask(SIG_SETMASK, l.mask, nullptr);
  // Comes before execve, so a relative program path is resolved from the new directory.
  if (l.directory && ::chdir(l.directory) != 0) {
    l.error = errno;
    ::_exit(127);
  }
  ::execve(l.program, l.argv, l.envp);
  l.error = errno;
  ::_exit(127);
}

}  // namespace

Child::Child(const Spawn& spawn, Fed, OutputMode output, ErrorMode error)
    : Child(spawn, std::string(), output, error, true) {}

Child::Child(const Spawn& spawn, std::string input, OutputMode output, ErrorMode error)
    : Child(spawn, std::move(input), output, error, false) {}

Child::Child(const Spawn& spawn, std::string input, OutputMode output, ErrorMode error, bool fed)
    : input_(std::move(input)), fed_(fed) {
  Pipe inPipe;
  Pipe outPipe;
  Pipe errPipe;
  const bool collect = error == ErrorMode::Collect || error == ErrorMode::CollectAll;
  int devNull = -1;
  if (output == OutputMode::Discard || error == ErrorMode::Discard) {
    devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0) throw Failure(systemError(errno));
  }
  auto argv = pointers(spawn.arguments, &spawn.program);
  auto envp = pointers(spawn.environment, nullptr);
  sigset_t all, mask;
  sigfillset(&all);
  Launch l{spawn.program.c_str(),
           argv.data(),
           envp.data(),
           spawn.directory.empty() ? nullptr : spawn.directory.c_str(),
           inPipe.read,
           output == OutputMode::Pipe ? outPipe.write : devNull,
           collect ? errPipe.write : error == ErrorMode::Discard ? devNull : -1,
           ::getpid(),
           &mask};
  // No handler of ours may run in the child while it shares our memory.
  ::pthread_sigmask(SIG_SETMASK, &all, &mask);
  const pid_t pid = launch(l);
  // Saved at once, since the calls that follow may overwrite errno.
  const int launchErrno = errno;
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (devNull >= 0) ::close(devNull);
  if (pid < 0) throw Failure(systemError(launchErrno));
  // The child exists but never became the program. It is reaped here because the destructor does
  // not run for an object whose constructor throws.
  if (l.error != 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    throw Failure(systemError(l.error));
  }
  pid_ = pid;

  // The ends we keep move into the object; the child's ends close with the Pipe objects on return.
  // If we kept the write end of its output, reading would never reach the end.
  in_ = inPipe.write;
  inPipe.write = -1;
  if (output == OutputMode::Pipe) {
    out_ = outPipe.read;
    outPipe.read = -1;
  }
  if (error == ErrorMode::CollectAll) errors_.keepAll();
  if (collect) {
    err_ = errPipe.read;
    errPipe.read = -1;
  }
  // With nothing to send, the program sees the end of its input immediately. Otherwise writes must
  // not block, or we could hang on a full input pipe while the program hangs on its full output
  // pipe.
  if (input_.empty() && !fed_) {
    closeFd(in_);
  } else {
    ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
  }
}

// A child that was never waited for is killed and reaped, leaving no zombie; after wait() pid_ is
// -1 and this step is skipped.
Child::~Child() {
  closeFd(in_);
  closeFd(out_);
  closeFd(err_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

// Returns when output is ready to read, or when no stream is left to wait for. Without wantOutput
// that means all queued input is written or refused and the error pipe has ended.
void Child::pump(bool wantOutput) {
  while (true) {
    pollfd fds[3];
    int count = 0;
    int inIndex = -1, outIndex = -1, errIndex = -1;
    if (in_ >= 0 && written_ < input_.size()) {
      inIndex = count;
      fds[count++] = {in_, POLLOUT, 0};
    }
    if (wantOutput && out_ >= 0) {
      outIndex = count;
      fds[count++] = {out_, POLLIN, 0};
    }
    if (err_ >= 0) {
      errIndex = count;
      fds[count++] = {err_, POLLIN, 0};
    }
    if (count == 0) return;
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      throw Failure(systemError(errno));
    }
    if (errIndex >= 0 && fds[errIndex].revents) {
      char buffer[16384];
      const ssize_t n = ::read(err_, buffer, sizeof buffer);
      if (n > 0)
        errors_.append({buffer, static_cast<size_t>(n)});
      else if (n == 0 || errno != EINTR)
        closeFd(err_);
    }
    if (inIndex >= 0 && fds[inIndex].revents) {
      if (fds[inIndex].revents & (POLLERR | POLLHUP)) {
        closeFd(in_);  // the child stopped reading; what it did with that shows in its status
      } else {
        const ssize_t n = ::write(in_, input_.data() + written_, input_.size() - written_);
        if (n > 0) written_ += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) closeFd(in_);
        if (written_ == input_.size()) {
          // A fed child's pipe stays open between feeds, until endInput(). Resetting the buffer
          // and written_ together lets the next feed start from zero.
          if (!fed_ || inputEnded_) closeFd(in_);
          std::string().swap(input_);
          written_ = 0;
        }
      }
    }
    if (outIndex >= 0 && fds[outIndex].revents) return;
  }
}

// Returns 0 only at the end of the output (given a nonzero size); an interrupted read is tried
// again.
size_t Child::read(char* buffer, size_t size) {
  while (out_ >= 0) {
    pump(true);
    const ssize_t n = ::read(out_, buffer, size);
    if (n > 0) return static_cast<size_t>(n);
    if (n == 0) {
      closeFd(out_);
      break;
    }
    if (errno == EINTR || errno == EAGAIN) continue;
    const int code = errno;
    closeFd(out_);
    throw Failure(systemError(code));
  }
  return 0;
}

std::string Child::readAll() {
  std::string all;
  char buffer[65536];
  while (const size_t n = read(buffer, sizeof buffer)) all.append(buffer, n);
  return all;
}

// Only queues the bytes: they are written during a later read() or wait(). Once the input is
// closed or ended they are dropped.
void Child::feed(std::string_view bytes) {
  if (in_ >= 0 && !inputEnded_) input_.append(bytes);
}

// Bytes still queued keep the pipe open; pump closes it after the last one.
void Child::endInput() {
  inputEnded_ = true;
  if (written_ == input_.size()) closeFd(in_);
}

// The order matters: errors are drained before waitpid, because a program stuck on a full error
// pipe would never exit. Later calls return the saved status.
int Child::wait() {
  if (pid_ <= 0) return status_;
  endInput();
  closeFd(out_);  // output the caller did not read is not wanted
  pump(false);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(systemError(errno));
  }
  pid_ = -1;
  signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + signal_;
  return status_;
}

std::string Child::exitText() const {
  if (signal_ == 0) return "exit status " + std::to_string(status_);
  const char* name = ::strsignal(signal_);
  return std::string("signal: ") + (name ? name : std::to_string(signal_).c_str());
}

bool Reader::fill() {
  if (ended_) return false;
  // until() and exact() come here with everything consumed, so the buffer normally restarts at
  // zero instead of growing with the stream.
  if (position_ > 0 && position_ == buffer_.size()) {
    buffer_.clear();
    position_ = 0;
  } else if (position_ > (1u << 20)) {
    buffer_.erase(0, position_);
    position_ = 0;
  }
  const size_t old = buffer_.size();
  buffer_.resize(old + 65536);
  const size_t n = child_.read(buffer_.data() + old, 65536);
  buffer_.resize(old + n);
  if (n == 0) ended_ = true;
  return n > 0;
}

// Appends to out without the delimiter, which is consumed. With "ab\ncd" buffered, the first call
// for '\n' adds "ab"; if the stream ends there, the next adds "cd" and returns false, so a last
// unterminated piece is still in out.
bool Reader::until(char delimiter, std::string& out) {
  while (true) {
    const char* start = buffer_.data() + position_;
    const size_t available = buffer_.size() - position_;
    if (const void* hit = std::memchr(start, delimiter, available)) {
      const size_t length = static_cast<const char*>(hit) - start;
      out.append(start, length);
      position_ += length + 1;
      return true;
    }
    out.append(start, available);
    position_ = buffer_.size();
    if (!fill()) return false;
  }
}

// False means the stream ended early, with the bytes that did arrive already in out. Size 0
// succeeds without reading.
bool Reader::exact(size_t size, std::string& out) {
  while (size > 0) {
    const size_t available = buffer_.size() - position_;
    const size_t take = std::min(available, size);
    out.append(buffer_.data() + position_, take);
    position_ += take;
    size -= take;
    if (size > 0 && !fill()) return false;
  }
  return true;
}
