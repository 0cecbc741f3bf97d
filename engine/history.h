#pragma once
// The commit history reader: "git log" records with their change statistics,
// read in one streamed run, or for long histories as batches of ids on
// several worker threads whose answers land in disjoint parts of one list.

#include "git.h"
#include "process.h"
#include "result.h"

#include <functional>
#include <string>
#include <vector>

// Ids per batch and the most workers a parallel read uses.
inline constexpr size_t kHistoryBatch = 2000;
inline constexpr size_t kHistoryWorkers = 10;

// Commits of `revisions` in the order git writes them; `input` feeds standard input.
// Fails "exit status N" when git fails, or with the read error's text.
std::vector<Commit> history(const Git& git, std::string input,
                            const std::vector<std::string>& revisions);

// The parser of the NUL-separated record stream.
std::vector<Commit> readHistory(Reader& reader);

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
  // How many batches there are, when known; otherwise as many as workers may take.
  virtual size_t batches() const { return kHistoryWorkers; }
};

// Ids already in memory.
class FixedIds : public IdSource {
 public:
  explicit FixedIds(const std::vector<std::string>& ids) : ids_(ids) {}
  std::vector<std::string> ids(size_t from, size_t count) override;
  size_t batches() const override { return (ids_.size() + kHistoryBatch - 1) / kHistoryBatch; }

 private:
  const std::vector<std::string>& ids_;
};

// The reading under parallelHistory: batch number b holds the ids from
// b * kHistoryBatch on; each batch read and checked against its ids is handed
// to `take` on the worker that read it. Raises the first failure (of the
// listing or of a worker) after every worker has ended.
void readBatches(const Git& git, IdSource& source,
                 const std::function<void(size_t batch, std::vector<Commit>&& commits)>& take);

// Workers for `batches` batches: at most one fewer than the processors this
// process may run on, at least one, at most kHistoryWorkers.
size_t historyWorkers(size_t batches, size_t processors);

// The processors this process may run on, honouring its CPU affinity.
size_t usableProcessors();
