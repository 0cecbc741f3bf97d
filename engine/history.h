#pragma once
// The commit history reader: "git log" records with their change statistics,
// read in one streamed run, or for long histories as batches of ids on
// several worker threads whose answers land in disjoint parts of one list.

#include "git.h"
#include "process.h"
#include "result.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Ids per batch of the reference read, and the most workers a parallel read uses.
inline constexpr size_t kHistoryBatch = 2000;
inline constexpr size_t kHistoryWorkers = 10;
// The fewest ids a batch of a parallel read holds, unless fewer are left.
inline constexpr size_t kLeastBatch = 250;
// Commits a batch hands on at a time, so that a large batch is never held whole.
inline constexpr size_t kHistorySlice = 500;

// The git log arguments of every history read, before its revisions.
std::vector<std::string> logArguments();

// Commits of `revisions` in the order git writes them; `input` feeds standard input.
// Fails "exit status N" when git fails, or with the read error's text.
std::vector<Commit> history(const Git& git, std::string input,
                            const std::vector<std::string>& revisions);

// A history read started now and read later by commits(), on the thread that
// started it: meanwhile git writes what the pipe holds and then waits. Gone
// unread, it stops git. commits() throws what history() would, once only.
class StartedHistory {
 public:
  StartedHistory(const Git& git, const std::vector<std::string>& revisions);
  std::vector<Commit> commits();

 private:
  std::optional<Git::Stream> stream_;
  std::exception_ptr failure_;  // why it could not start
};

// The parser of the NUL-separated record stream.
std::vector<Commit> readHistory(Reader& reader);
// The same, handing on runs of at most kHistorySlice whole commits as they are read.
void readHistory(Reader& reader, const std::function<void(std::vector<Commit>&&)>& each);

// Exactly one commit per id, in the order of `ids`, read in batches by up to
// kHistoryWorkers threads. Raises the first worker failure after all have ended.
std::vector<Commit> parallelHistory(const Git& git, const std::vector<std::string>& ids);

// Commit ids handed out in order, possibly while they are still being listed.
class IdSource {
 public:
  virtual ~IdSource() = default;
  // The ids from position `from` on, at most `count`, once they are there;
  // fewer only at the end. Throws the failure that ended the listing.
  virtual std::vector<std::string> ids(size_t from, size_t count) = 0;
  // Waits until `count` ids are listed in all, or the listing has ended.
  struct Listed {
    size_t count = 0;
    bool ended = false;
  };
  virtual Listed listed(size_t count) = 0;
  // How many batches there are at most, when known; otherwise as many as workers may take.
  virtual size_t batches() const { return kHistoryWorkers; }
};

// Ids already in memory.
class FixedIds : public IdSource {
 public:
  explicit FixedIds(const std::vector<std::string>& ids) : ids_(ids) {}
  std::vector<std::string> ids(size_t from, size_t count) override;
  Listed listed(size_t) override { return {ids_.size(), true}; }
  size_t batches() const override { return (ids_.size() + kLeastBatch - 1) / kLeastBatch; }

 private:
  const std::vector<std::string>& ids_;
};

// The reading under parallelHistory. The ids are cut into consecutive
// batches, numbered in order, that workers take one after another. A
// listing known to be short is cut into one equal batch per worker; a long
// one into larger batches as its ids arrive, the rest shared equally once it
// has ended. Each batch is checked against its ids and handed to `take` in
// runs of consecutive commits, in order, on the worker that read it, with
// the position of the run's first commit. Raises the first failure (of the
// listing or of a worker) after every worker has ended.
void readBatches(
    const Git& git, IdSource& source,
    const std::function<void(size_t batch, size_t from, std::vector<Commit>&& commits)>& take);

// Workers for `batches` batches: at most one fewer than the processors this
// process may run on, at least one, at most kHistoryWorkers.
size_t historyWorkers(size_t batches, size_t processors);

// The processors this process may run on, honouring its CPU affinity.
size_t usableProcessors();
