// Crew: rounds of numbered pieces shared by a caller and Compute workers.
#include "core_app.h"

#include "core/crew.h"
#include "core/processors.h"
#include "core/thread_pools.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <vector>

namespace {

// Runs rounds of `counts` pieces and checks each piece ran once, after the
// whole round before it.
void runRounds(size_t helpers, const std::vector<size_t>& counts) {
  Crew crew(helpers);
  std::vector<std::vector<std::atomic<int>>> done;
  for (const size_t count : counts) done.emplace_back(count);
  std::atomic<int> early{0};
  for (size_t round = 0; round < counts.size(); ++round) {
    crew.start(counts[round], [&, round](size_t piece) {
      if (round > 0)
        for (const std::atomic<int>& before : done[round - 1])
          if (before.load() != 1) early.fetch_add(1);
      done[round][piece].fetch_add(1);
    });
    crew.finish();
  }
  EXPECT_EQ(early.load(), 0);
  for (size_t round = 0; round < counts.size(); ++round)
    for (size_t piece = 0; piece < counts[round]; ++piece)
      ASSERT_EQ(done[round][piece].load(), 1) << helpers << " helpers, round " << round << ", piece " << piece;
}

TEST(Crew, EveryPieceRunsOnceAndRoundsFollowEachOther) {
  for (const size_t helpers : {size_t(0), size_t(1), size_t(7)}) {
    runRounds(helpers, {});
    runRounds(helpers, {0, 1, 3, 100, 2});
  }
}

TEST(Crew, TheCallerDoesTheWorkWhenNoWorkerIsFree) {
  // Every Compute worker is held: the crew's workers never start.
  const int held = threadPool(Pool::Compute).maxThreadCount();
  QSemaphore release;
  for (int i = 0; i < held; ++i) threadPool(Pool::Compute).start([&] { release.acquire(); });
  runRounds(7, {8, 8});
  release.release(held);
  threadPool(Pool::Compute).waitForDone();
}

TEST(Crew, CrewsOnComputeWorkersThemselvesFinish) {
  std::atomic<int> finished{0};
  const int crews = 2 * processorCount();
  for (int i = 0; i < crews; ++i)
    threadPool(Pool::Compute).start([&] {
      runRounds(7, {16, 16});
      finished.fetch_add(1);
    });
  ASSERT_TRUE(threadPool(Pool::Compute).waitForDone(120000));
  EXPECT_EQ(finished.load(), crews);
}

TEST(Crew, ARoundLeftOpenIsFinishedBeforeTheCrewGoes) {
  std::vector<std::atomic<int>> done(50);
  {
    Crew crew(3);
    crew.start(done.size(), [&](size_t piece) { done[piece].fetch_add(1); });
  }
  for (const std::atomic<int>& piece : done) EXPECT_EQ(piece.load(), 1);
}

}  // namespace

TEST(Crew, PreparedComputeThreadsHoldNoWorkAndStillServeACrew) {
  prepareComputeThreads();
  prepareComputeThreads();
  EXPECT_TRUE(threadPool(Pool::Compute).waitForDone(10000));
  runRounds(size_t(processorCount()), {64, 3});
}
