#include "history.h"

#include "failure.h"
#include "text_queries.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Reads one NUL-terminated token (the NUL removed); false at the end of the stream.
bool token(Reader& reader, std::string& out) {
  out.clear();
  return reader.until('\0', out);
}

}  // namespace

std::vector<Commit> readHistory(Reader& reader) {
  std::vector<Commit> commits;
  std::string item;
  std::string extra;
  while (true) {
    const bool more = token(reader, item);
    if (!more && item.empty()) break;
    std::string_view text = item;
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    if (text == "@") {
      Commit& commit = commits.emplace_back();
      token(reader, commit.Hash);
      token(reader, commit.Author);
      token(reader, commit.Message);
      token(reader, commit.Parents);
      token(reader, extra);
      commit.Date = parseCount(extra);
    } else if (!commits.empty()) {
      // "added<TAB>deleted<TAB>path"; an empty path means a rename whose
      // source and destination follow as two more tokens.
      const size_t first = text.find('\t');
      const size_t second = first == std::string_view::npos ? first : text.find('\t', first + 1);
      if (second != std::string_view::npos) {
        Change& change = commits.back().Changes.emplace_back();
        change.Add = parseCount(text.substr(0, first));
        change.Del = parseCount(text.substr(first + 1, second - first - 1));
        change.Path = std::string(text.substr(second + 1));
        if (change.Path.empty()) {
          token(reader, change.Old);
          token(reader, change.Path);
        }
      }
    }
    if (!more) break;
  }
  return commits;
}

std::vector<Commit> history(const Git& git, std::string input,
                            const std::vector<std::string>& revisions) {
  std::vector<std::string> arguments = {
      "log",    "--no-ext-diff", "--no-textconv", "--use-mailmap",
      "--format=@%x00%H%x00%aN <%aE>%x00%s%x00%P%x00%ct", "--numstat", "-z", "-M"};
  arguments.insert(arguments.end(), revisions.begin(), revisions.end());
  arguments.push_back("--");
  Git::Stream stream(git, arguments, std::move(input));
  std::vector<Commit> commits = readHistory(stream.reader());
  stream.finish();
  return commits;
}

size_t usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<size_t>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t historyWorkers(size_t batches, size_t processors) {
  const size_t spare = processors > 1 ? processors - 1 : 1;
  return std::max<size_t>(1, std::min({batches, kHistoryWorkers, spare}));
}

std::vector<std::string> FixedIds::ids(size_t from, size_t count) {
  if (from >= ids_.size()) return {};
  const auto begin = ids_.begin() + static_cast<ptrdiff_t>(from);
  return {begin, begin + static_cast<ptrdiff_t>(std::min(count, ids_.size() - from))};
}

void readBatches(const Git& git, IdSource& source,
                 const std::function<void(size_t, std::vector<Commit>&&)>& take) {
  std::atomic<size_t> next{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;

  const auto work = [&] {
    try {
      while (true) {
        const size_t batch = next.fetch_add(1);
        const std::vector<std::string> ids = source.ids(batch * kHistoryBatch, kHistoryBatch);
        if (ids.empty()) break;
        std::string input;
        input.reserve(ids.size() * (ids.front().size() + 1));
        for (const std::string& id : ids) {
          input += id;
          input += '\n';
        }
        std::vector<Commit> read = history(git, std::move(input), {"--no-walk=unsorted", "--stdin"});
        if (read.size() != ids.size()) throw Failure("Incomplete Git history batch");
        for (size_t i = 0; i < ids.size(); ++i)
          if (read[i].Hash != ids[i]) throw Failure("Unexpected Git history order");
        take(batch, std::move(read));
        if (ids.size() < kHistoryBatch) break;  // the last batch
      }
    } catch (const std::exception& error) {
      const std::lock_guard lock(failuresLock);
      failures.emplace_back(error.what());
    }
  };
  {
    std::vector<std::jthread> workers;
    const size_t count = historyWorkers(source.batches(), usableProcessors());
    for (size_t i = 0; i < count; ++i) workers.emplace_back(work);
  }  // every worker has joined here
  if (!failures.empty()) throw Failure(failures.front());
}

std::vector<Commit> parallelHistory(const Git& git, const std::vector<std::string>& ids) {
  // Allocated once at its final size; each batch fills its own range.
  std::vector<Commit> commits(ids.size());
  FixedIds source(ids);
  readBatches(git, source, [&](size_t batch, std::vector<Commit>&& read) {
    std::move(read.begin(), read.end(),
              commits.begin() + static_cast<ptrdiff_t>(batch * kHistoryBatch));
  });
  return commits;
}
