/*
 * Runs programs as child processes and reports how long they took, how much they wrote and how
 * much memory they held at their peak. One part times a whole command, from before its start until
 * it has been waited for, with an optional sampler thread beside the reader. Another runs git
 * alone with the same kind of work as the engine, which gives the benchmarks a reference to divide
 * by. Temporary folders are remembered in one list shared by the process and deleted at exit.
 */
#include "measure.h"

#include <cstdio>

#include "git.h"
#include "history.h"
#include "process.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Reads the VmHWM line of /proc, which Linux gives in kilobytes; strtol skips the blanks and stops
// at the unit. Returns -1 when the process is gone or the line is absent.
long highWaterMark(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Filled by scratchFolder and emptied from disk by removeScratch at exit.
std::vector<std::string> scratch;

void removeScratch() {
  for (const auto& folder : scratch) std::filesystem::remove_all(folder);
}

}  // namespace

Measured measure(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& input,
                 Peak peak, Output output) {
  Measured m;
  // Taken before the child is created, so the cost of starting the process is part of the figure.
  const auto start = std::chrono::steady_clock::now();
  Child child(Spawn{program, arguments, "", environment}, input, OutputMode::Pipe,
              ErrorMode::Discard);
  const auto readOutput = [&] {
    if (output == Output::Kept) {
      m.out = child.readAll();
      m.bytes = m.out.size();
      return;
    }
    // One buffer for every run, so its pages are touched once.
    thread_local std::vector<char> buffer(size_t(1) << 20);
    while (const size_t n = child.read(buffer.data(), buffer.size())) m.bytes += n;
  };
  // The output is read to its end before the wait: a child blocked on a full pipe would never
  // exit.
  if (peak == Peak::Unsampled) {
    readOutput();
    m.status = child.wait();
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
  }
  std::mutex lock;
  std::condition_variable stop;
  bool done = false;
  // Starts at 0 and is only raised, so a failed sample of -1 leaves it alone.
  std::atomic<long> highest{0};
  // VmHWM only grows; the last sample taken before exit is the peak. The
  // sampler is woken as soon as the output ends: sleeping out its millisecond
  // would add up to that much to every figure, a fifth of a short command.
  std::jthread sampler([&, pid = child.pid()] {
    std::unique_lock guard(lock);
    while (!done) {
      // The lock is released while /proc is read, so the main thread can set done without waiting
      // for a sample.
      guard.unlock();
      const long now = highWaterMark(pid);
      if (now > highest) highest = now;
      guard.lock();
      stop.wait_for(guard, std::chrono::milliseconds(1), [&] { return done; });
    }
  });
  readOutput();
  {
    // Setting done under the lock keeps the notification from falling between the sampler's check
    // and its wait.
    const std::lock_guard guard(lock);
    done = true;
  }
  stop.notify_one();
  // Joined before the wait: until the child is reaped its pid can't pass to another process, so
  // the samples belong to this run. After the join, highest is final.
  sampler.join();
  m.status = child.wait();
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKilobytes = highest;
  return m;
}

std::string programFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string scratchFolder() {
  // mkdtemp writes the name it chose over the X's in place, so the string is the real path
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  // An empty list means this is the first folder, so the exit handler is registered once.
  if (scratch.empty()) std::atexit(removeScratch);
  scratch.push_back(pattern);
  return pattern;
}

// Each call makes two new folders. Runs that should find each other's data must share one returned
// list.
std::vector<std::string> engineEnvironment() {
  return {"PATH=/usr/bin:/bin", "HOME=" + scratchFolder(), "XDG_DATA_HOME=" + scratchFolder() + "/data"};
}

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", s);
  return text;
}

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value; nine values
// give index 4, four give index 2.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double EngineTimer::operator()(const std::vector<std::string>& arguments) {
  const Measured m = measure(program, arguments, environment);
  if (m.status != 0) std::abort();
  peak = std::max(peak, m.peakKilobytes);
  answer = m.bytes;
  return m.seconds;
}

double rawHistoryBatches(const std::string& root, const std::vector<std::string>& ids) {
  const Git git(root);
  // Rounds up, so a partial last batch counts: with batches of 100, 250 ids would give 349 / 100 =
  // 3. No ids give 0.
  const size_t batches = (ids.size() + kHistoryBatch - 1) / kHistoryBatch;
  const auto start = std::chrono::steady_clock::now();
  // Workers draw batch numbers from this counter, so each batch is read once and a fast worker
  // takes more of them.
  std::atomic<size_t> next{0};
  {
    // The block ends by joining the workers, so the time returned covers the slowest one.
    std::vector<std::jthread> workers;
    for (size_t w = 0; w < historyWorkers(batches, usableProcessors()); ++w)
      workers.emplace_back([&] {
        for (size_t b; (b = next.fetch_add(1)) < batches;) {
          std::string input;
          for (size_t i = b * kHistoryBatch; i < std::min(ids.size(), (b + 1) * kHistoryBatch); ++i)
            input += ids[i] + "\n";
          std::vector<std::string> arguments = logArguments();
          // Without the no-walk option git would go on to the ancestors of every id given.
          arguments.insert(arguments.end(), {"--no-walk=unsorted", "--stdin", "--"});
          Git::Stream stream(git, arguments, std::move(input));
          char buffer[65536];
          while (stream.child().read(buffer, sizeof buffer) > 0) {
          }
          stream.finish();
        }
      });
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double rawForwardQuestions(const std::string& root, const std::string& savedTip,
                           const std::string& tip) {
  const Git git(root);
  const auto inRound = [&git](const std::vector<std::vector<std::string>>& questions) {
    // All questions are started before the first outcome is asked for, so they run side by side. A
    // deque never moves its elements as it grows at the end.
    std::deque<Git::Started> asked;
    for (const std::vector<std::string>& question : questions) asked.emplace_back(git, question);
    for (Git::Started& answer : asked) answer.outcome();
  };
  const std::string range = savedTip + ".." + tip;
  std::vector<std::string> log = logArguments();
  log.insert(log.end(), {range, "--"});
  const auto start = std::chrono::steady_clock::now();
  inRound({{"branch", "--show-current"},
           {"rev-parse", "--is-shallow-repository"},
           {"for-each-ref",
            "--format=%(refname:short)%00%(refname)%00%(objecttype)%00%(objectname)",
            "refs/heads"},
           {"rev-parse", "--verify", "--quiet", "HEAD^{commit}"}});
  inRound({{"diff", "--quiet", "--no-ext-diff", "--no-textconv", savedTip, tip, "--", ".mailmap"},
           {"merge-base", "--is-ancestor", savedTip, tip},
           log,
           {"rev-list", "--first-parent", "--reverse", "--parents", range},
           {"diff-tree", "-r", "-z", "--no-renames", "--no-abbrev", "--ignore-submodules=none",
            savedTip, tip, "--"}});
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A last line without a newline is kept: "a\n\nb" gives "a" and "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  return text;
}
