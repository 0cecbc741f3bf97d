#include "history.h"

#include "failure.h"
#include "text_queries.h"

#include <sched.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Reads one NUL-terminated token (the NUL removed); false at the end of the stream.
bool token(Reader& reader, std::string& out) {
  out.clear();
  return reader.until('\0', out);
}

}  // namespace

void readHistory(Reader& reader, const std::function<void(std::vector<Commit>&&)>& each) {
  std::vector<Commit> commits;
  std::string item;
  std::string extra;
  while (true) {
    const bool more = token(reader, item);
    if (!more && item.empty()) break;
    std::string_view text = item;
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    if (text == "@") {
      // Every commit before this record is whole.
      if (commits.size() >= kHistorySlice) {
        each(std::move(commits));
        commits.clear();
      }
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
  if (!commits.empty()) each(std::move(commits));
}

std::vector<Commit> readHistory(Reader& reader) {
  std::vector<Commit> all;
  readHistory(reader, [&](std::vector<Commit>&& run) {
    if (all.empty()) all = std::move(run);
    else std::move(run.begin(), run.end(), std::back_inserter(all));
  });
  return all;
}

std::vector<std::string> logArguments() {
  return {"log",       "--no-ext-diff", "--no-textconv", "--use-mailmap",
          "--format=@%x00%H%x00%aN <%aE>%x00%s%x00%P%x00%ct", "--numstat", "-z", "-M"};
}

namespace {

std::vector<std::string> historyArguments(const std::vector<std::string>& revisions) {
  std::vector<std::string> arguments = logArguments();
  arguments.insert(arguments.end(), revisions.begin(), revisions.end());
  arguments.push_back("--");
  return arguments;
}

std::vector<Commit> readAll(Git::Stream& stream) {
  std::vector<Commit> commits = readHistory(stream.reader());
  stream.finish();
  return commits;
}

}  // namespace

std::vector<Commit> history(const Git& git, std::string input,
                            const std::vector<std::string>& revisions) {
  Git::Stream stream(git, historyArguments(revisions), std::move(input));
  return readAll(stream);
}

StartedHistory::StartedHistory(const Git& git, const std::vector<std::string>& revisions) {
  try {
    stream_.emplace(git, historyArguments(revisions), "");
  } catch (...) {
    failure_ = std::current_exception();
  }
}

std::vector<Commit> StartedHistory::commits() {
  if (failure_) std::rethrow_exception(failure_);
  return readAll(*stream_);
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
                 const std::function<void(size_t, size_t, std::vector<Commit>&&)>& take) {
  std::mutex failuresLock;
  std::vector<std::string> failures;
  const size_t workers = historyWorkers(source.batches(), usableProcessors());

  // Batches are cut in order as workers become free. A git log warms up on
  // its first commits, so a few large batches read faster than many small
  // ones; but every worker should stay busy until the end, and a batch can
  // start only once its last id is listed. A listing that ends before every
  // worker has a reference batch is cut into one equal share per worker.
  // A long one is cut into large batches while it streams in; once it has
  // ended the rest is cut into shrinking batches, so that the workers end
  // together, and the oldest ones are read first: a history's first commit
  // often adds every file, the costliest commit of all.
  struct Batch {
    size_t number = 0, from = 0, count = 0;
  };
  std::mutex cutLock;
  size_t cut = 0, numbered = 0;
  std::deque<Batch> planned;  // once the listing has ended
  bool done = false;
  const auto plan = [&](size_t total) {
    const bool streamed = cut != 0;
    const size_t least = streamed ? kHistoryBatch / 2 : kLeastBatch;
    size_t rest = total - cut;
    std::vector<size_t> sizes;
    if (!streamed) {
      const size_t share = std::max(least, (rest + workers - 1) / workers);
      for (; rest > 0; rest -= sizes.back()) sizes.push_back(std::min(share, rest));
    } else {
      const size_t last = std::min(rest, least);
      rest -= last;
      for (; rest > 0; rest -= sizes.back())
        sizes.push_back(std::min(rest, std::max(least, (rest + workers - 1) / workers)));
      if (last > 0) sizes.push_back(last);
    }
    for (const size_t size : sizes) {
      planned.push_back({numbered++, cut, size});
      cut += size;
    }
    if (streamed && planned.size() > 1) {
      planned.push_front(planned.back());
      planned.pop_back();
    }
  };
  const auto next = [&]() -> std::optional<std::pair<Batch, std::vector<std::string>>> {
    const std::lock_guard guard(cutLock);
    if (!done && planned.empty()) {
      const IdSource::Listed listed =
          source.listed(cut == 0 ? workers * kHistoryBatch : cut + 2 * kHistoryBatch);
      if (listed.ended) {
        plan(listed.count);
        done = true;  // nothing more to cut
      } else {
        planned.push_back({numbered++, cut, 2 * kHistoryBatch});
        cut += 2 * kHistoryBatch;
      }
    }
    if (planned.empty()) return {};
    const Batch batch = planned.front();
    planned.pop_front();
    return std::pair{batch, source.ids(batch.from, batch.count)};
  };

  const auto work = [&] {
    try {
      while (const auto taken = next()) {
        const Batch* const batch = &taken->first;
        const std::vector<std::string>& ids = taken->second;
        std::string input;
        input.reserve(ids.size() * (ids.front().size() + 1));
        for (const std::string& id : ids) {
          input += id;
          input += '\n';
        }
        std::vector<std::string> arguments = logArguments();
        arguments.insert(arguments.end(), {"--no-walk=unsorted", "--stdin", "--"});
        Git::Stream stream(git, arguments, std::move(input));
        // Judged once git has ended, in this order: its failure, a batch of
        // the wrong length, one out of order. Until then what fits is handed on.
        size_t read = 0;
        bool ordered = true;
        readHistory(stream.reader(), [&](std::vector<Commit>&& commits) {
          for (size_t i = 0; i < commits.size() && ordered; ++i)
            ordered = read + i < ids.size() && commits[i].Hash == ids[read + i];
          const size_t from = batch->from + read;
          read += commits.size();
          if (ordered) take(batch->number, from, std::move(commits));
        });
        stream.finish();
        if (read != ids.size()) throw Failure("Incomplete Git history batch");
        if (!ordered) throw Failure("Unexpected Git history order");
      }
    } catch (const std::exception& error) {
      const std::lock_guard lock(failuresLock);
      failures.emplace_back(error.what());
      const std::lock_guard guard(cutLock);
      done = true;  // no more batches for anyone
      planned.clear();
    }
  };
  {
    std::vector<std::jthread> workersRunning;
    for (size_t i = 0; i < workers; ++i) workersRunning.emplace_back(work);
  }  // every worker has joined here
  if (!failures.empty()) throw Failure(failures.front());
}

std::vector<Commit> parallelHistory(const Git& git, const std::vector<std::string>& ids) {
  // Allocated once at its final size; each batch fills its own range.
  std::vector<Commit> commits(ids.size());
  FixedIds source(ids);
  readBatches(git, source, [&](size_t, size_t from, std::vector<Commit>&& read) {
    std::move(read.begin(), read.end(), commits.begin() + static_cast<ptrdiff_t>(from));
  });
  return commits;
}
