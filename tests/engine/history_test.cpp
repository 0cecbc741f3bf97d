// The parallel history reader against the single read, and how many workers it uses.

#include "history.h"

#include "failure.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <mutex>

namespace {

// The rows fit the smallest of the batch count, the processors less one, and ten, but never below
// one. 40 batches on 5 processors give min(40, 4, 10) = 4, and 3 batches on a single processor
// still give 1.
TEST(HistoryWorkers, LeaveOneProcessorAndStayWithinTen) {
  struct Case {
    size_t batches, processors, workers;
  };
  for (const Case c : {Case{3, 16, 3}, Case{3, 2, 1}, Case{3, 1, 1}, Case{100, 64, 10},
                       Case{1, 64, 1}, Case{40, 5, 4}, Case{0, 8, 1}})
    EXPECT_EQ(historyWorkers(c.batches, c.processors), c.workers)
        << c.batches << " batches on " << c.processors << " processors";
}

TEST(HistoryWorkers, CountOnlyTheProcessorsThisProcessMayUse) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first processor of the saved set, since processor 0 may not be in it and a mask
  // without a permitted processor is refused.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableProcessors(), 1u);
  // The mask is put back before the last check, so tests that run later in this process get their
  // processors again. The check also needs the count to be taken afresh on each call.
  sched_setaffinity(0, sizeof saved, &saved);
  EXPECT_EQ(usableProcessors(), size_t(CPU_COUNT(&saved)));
}

// 4001 first-parent commits, each changing one file.
void writeLine(Repo& repo) {
  std::string stream;
  for (int i = 1; i <= 4001; ++i) {
    const std::string n = std::to_string(i);
    // Commit 7 gets the message "7" (data 1) and writes "7" with a line break to f2 (data 2), as a
    // data length counts bytes exactly. The content is the commit's own number, so the file really
    // changes each time. Commit 1 has no from line and therefore no parent.
    stream += "commit refs/heads/main\nmark :" + n + "\ncommitter Ada <ada@example.com> " +
              std::to_string(1700000000 + i) + " +0000\ndata " + std::to_string(n.size()) + "\n" +
              n + "\n" + (i > 1 ? "from :" + std::to_string(i - 1) + "\n" : "") +
              "M 100644 inline f" + std::to_string(i % 5) + "\ndata " +
              std::to_string(n.size() + 1) + "\n" + n + "\n\n";
  }
  repo.fastImport(stream);
}

void expectSame(const std::vector<Commit>& parallel, const std::vector<Commit>& single) {
  // An ASSERT leaves only this helper: a wrong size keeps the loop from indexing past the end,
  // while the calling test goes on.
  ASSERT_EQ(parallel.size(), single.size());
  for (size_t i = 0; i < single.size(); ++i) {
    ASSERT_EQ(parallel[i].Hash, single[i].Hash) << i;
    EXPECT_EQ(parallel[i].Parents, single[i].Parents);
    EXPECT_EQ(parallel[i].Date, single[i].Date);
    ASSERT_EQ(parallel[i].Changes.size(), 1u);
    EXPECT_EQ(parallel[i].Changes[0].Path, single[i].Changes[0].Path);
    EXPECT_EQ(parallel[i].Changes[0].Add, single[i].Changes[0].Add);
  }
}

// Ids whose listing seems to go on until all are asked for, read by `workers`.
class Trickle : public IdSource {
 public:
  Trickle(const std::vector<std::string>& ids, size_t workers) : all_(ids), workers_(workers) {}
  std::vector<std::string> ids(size_t from, size_t count) override { return all_.ids(from, count); }
  Listed listed(size_t count) override {
    const size_t size = all_.listed(0).count;
    // With 4001 ids, listed(4001) gives {4001, false} and listed(4002) gives {4001, true}, so the
    // end shows only when more is asked for than exists.
    return count <= size ? Listed{count, false} : Listed{size, true};
  }
  size_t batches() const override { return workers_; }

 private:
  FixedIds all_;
  size_t workers_;
};

TEST(ParallelHistory, GivesWhatOneReadGivesInTheOrderOfTheIds) {
  Repo repo;
  writeLine(repo);
  const Git git(repo.root());
  const std::vector<Commit> single = history(git, "", {"main"});
  ASSERT_EQ(single.size(), 4001u);
  EXPECT_EQ(single.back().Parents, "");
  std::vector<std::string> ids;
  for (const Commit& c : single) ids.push_back(c.Hash);
  // Known in full, the ids are shared equally among the workers.
  expectSame(parallelHistory(git, ids), single);

  // Still being listed, they are read in large batches handed on in runs.
  std::vector<size_t> starts;
  for (size_t from = 0; from <= 4000; from += 500) starts.push_back(from);
  for (const size_t workers : {1, 2}) {
    SCOPED_TRACE(workers);
    Trickle source(ids, workers);
    std::vector<Commit> parallel(ids.size());
    std::mutex lock;
    std::vector<size_t> runs;
    // The runs cover separate ranges of parallel, which already has its full size, so the moves
    // need no lock. The push_back on the shared runs does.
    readBatches(git, source, [&](size_t, size_t from, std::vector<Commit>&& read) {
      std::move(read.begin(), read.end(), parallel.begin() + ptrdiff_t(from));
      const std::lock_guard guard(lock);
      runs.push_back(from);
    });
    expectSame(parallel, single);
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, starts) << "a batch of 4000 in runs of 500, then one of the last id";
  }

  // git answers a repeated id once, so that batch comes back short.
  std::vector<std::string> repeated = ids;
  // The list keeps its 4001 entries but now holds only 4000 different ids.
  repeated[2500] = repeated[2499];
  try {
    parallelHistory(git, repeated);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Incomplete Git history batch");
  }
}

}  // namespace
