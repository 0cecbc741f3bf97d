#pragma once
// Timing and peak memory of one program run, for the benchmarks.

#include <chrono>
#include <string>
#include <vector>

struct Measured {
  double seconds = 0;
  long peakKilobytes = 0;  // the program's own peak resident size, sampled every millisecond (0 unsampled)
  std::string out;  // empty when the output is only counted
  size_t bytes = 0;
  int status = -1;
};

// Whether a run's peak memory is sampled. The sampler is a thread of the
// benchmark, and on a command of a few milliseconds its start and its reads
// weigh in on the time; such a command is timed unsampled.
enum class Peak { Sampled, Unsampled };

// Whether a run's output is kept, or only counted and thrown away as the raw
// git references' is. Keeping a long answer costs the reader a page fault per
// page it grows into, tens of milliseconds on a 28 MB answer, which then
// weighs in on the command's time although no part of it is the command's.
enum class Output { Kept, Counted };

Measured measure(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& input = "",
                 Peak peak = Peak::Sampled, Output output = Output::Kept);

// The folder of the running benchmark program (where tessary lies too).
std::string programFolder();

// A fresh temporary folder, removed with everything in it at exit.
std::string scratchFolder();

// The environment the engine runs with in a benchmark: its home and data
// folders inside the scratch folder, never the user's.
std::vector<std::string> engineEnvironment();

// "1.234 s".
std::string seconds(double s);

// The middle value (the upper one of an even count).
double median(std::vector<double> values);

// Times engine runs for a benchmark: stops the benchmark when one fails and
// keeps the highest peak memory and the size of the last answer.
struct EngineTimer {
  std::string program;
  std::vector<std::string> environment;
  long peak = 0;
  size_t answer = 0;
  double operator()(const std::vector<std::string>& arguments);
};

// The git limit of a history read: the engine's own "git log" over `ids` in
// batches of kHistoryBatch on the engine's worker count, output thrown away.
// Seconds.
double rawHistoryBatches(const std::string& root, const std::vector<std::string>& ids);

// The git limit of a forward read after `savedTip` moved on to `tip`: the
// questions the engine asks, each round at once as it does, through its own
// runner. First the refs (the branch, the shallow flag, the local branches,
// the tip), then what the move needs (the mailmap, the ancestry, the new
// commits, the new first-parent line, the changed files). Seconds.
double rawForwardQuestions(const std::string& root, const std::string& savedTip,
                           const std::string& tip);

// The lines of `text`, empty ones dropped.
std::vector<std::string> lines(const std::string& text);

// "12.3 MB".
std::string megabytes(double bytes);

// Milliseconds that `work` takes.
template <class Work>
double milliseconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}
