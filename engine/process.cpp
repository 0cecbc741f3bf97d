#include "process.h"

#include "failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string systemError(int code) { return std::strerror(code); }

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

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

Child::Child(const Spawn& spawn, std::string input, OutputMode output, ErrorMode error)
    : input_(std::move(input)) {
  Pipe inPipe;
  Pipe outPipe;
  Pipe errPipe;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe.read, 0);
  if (output == OutputMode::Pipe)
    posix_spawn_file_actions_adddup2(&actions, outPipe.write, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (error == ErrorMode::Collect || error == ErrorMode::CollectAll)
    posix_spawn_file_actions_adddup2(&actions, errPipe.write, 2);
  else if (error == ErrorMode::Discard)
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!spawn.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, spawn.directory.c_str());

  // The child must not inherit our ignored SIGPIPE: git relies on dying quietly.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  auto argv = pointers(spawn.arguments, &spawn.program);
  auto envp = pointers(spawn.environment, nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, spawn.program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) throw Failure(systemError(failed));
  pid_ = pid;

  in_ = inPipe.write;
  inPipe.write = -1;
  if (output == OutputMode::Pipe) {
    out_ = outPipe.read;
    outPipe.read = -1;
  }
  if (error == ErrorMode::CollectAll) errors_.keepAll();
  if (error == ErrorMode::Collect || error == ErrorMode::CollectAll) {
    err_ = errPipe.read;
    errPipe.read = -1;
  }
  if (input_.empty()) {
    closeFd(in_);
  } else {
    ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
  }
}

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

void Child::pump(bool wantOutput) {
  while (true) {
    pollfd fds[3];
    int count = 0;
    int inIndex = -1, outIndex = -1, errIndex = -1;
    if (in_ >= 0) {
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
          closeFd(in_);
          std::string().swap(input_);
        }
      }
    }
    if (outIndex >= 0 && fds[outIndex].revents) return;
  }
}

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

int Child::wait() {
  if (pid_ <= 0) return status_;
  closeFd(out_);  // output the caller did not read is not wanted
  pump(false);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(systemError(errno));
  }
  pid_ = -1;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

bool Reader::fill() {
  if (ended_) return false;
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
