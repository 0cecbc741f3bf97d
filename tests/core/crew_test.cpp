// Crew: rounds of numbered pieces shared by a caller and the crews' workers.
#include "core_app.h"

#include "core/crew.h"
#include "core/processors.h"
#include "core/thread_pools.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Runs rounds of `counts` pieces and checks each piece ran once, after the
// whole round before it, and that each hand is one thread in every round,
// the caller's being hand 0.
void runRounds(size_t helpers, const std::vector<size_t>& counts) {
  Crew crew(helpers);
  // The caller works too, so a crew with no helpers still has one hand.
  ASSERT_EQ(crew.hands(), helpers + 1);
  std::vector<std::vector<std::atomic<int>>> done;
  // Atomics can be neither copied nor moved. Each inner vector is built in place with its counters
  // at zero, and growing the outer one moves whole buffers, not counters.
  for (const size_t count : counts) done.emplace_back(count);
  std::atomic<int> early{0};
  std::atomic<int> strayHands{0};
  std::mutex lock;
  std::map<size_t, std::thread::id> threadOf;
  for (size_t round = 0; round < counts.size(); ++round) {
    // The round number is captured by value because the loop changes it; the rest is by reference
    // and outlives the round, since finish() is called before the next turn.
    crew.start(counts[round], [&, round](size_t piece, size_t hand) {
      if (round > 0)
        for (const std::atomic<int>& before : done[round - 1])
          if (before.load() != 1) early.fetch_add(1);
      done[round][piece].fetch_add(1);
      const std::lock_guard<std::mutex> held(lock);
      // emplace keeps the first thread seen for a hand and returns that entry afterwards, so a
      // second thread using the same hand shows up as a mismatch below.
      const auto [known, fresh] = threadOf.emplace(hand, std::this_thread::get_id());
      if (hand >= crew.hands() || known->second != std::this_thread::get_id()) strayHands.fetch_add(1);
    });
    crew.finish();
  }
  EXPECT_EQ(early.load(), 0);
  EXPECT_EQ(strayHands.load(), 0);
  // Hand 0 is missing when the caller got no piece, because there were none or the workers took
  // them all.
  if (threadOf.count(0)) {
    EXPECT_EQ(threadOf[0], std::this_thread::get_id());
  }
  for (size_t round = 0; round < counts.size(); ++round)
    for (size_t piece = 0; piece < counts[round]; ++piece)
      ASSERT_EQ(done[round][piece].load(), 1) << helpers << " helpers, round " << round << ", piece " << piece;
}

TEST(Crew, EveryPieceRunsOnceAndRoundsFollowEachOther) {
  for (const size_t helpers : {size_t(0), size_t(1), size_t(7)}) {
    runRounds(helpers, {});
    // Covers a round with nothing to do, rounds with fewer pieces than the 8 hands of the largest
    // crew, and one with many more.
    runRounds(helpers, {0, 1, 3, 100, 2});
  }
}

TEST(Crew, AHeldComputePoolDoesNotHoldACrewUp) {
  // Every Compute worker is held: the crew's own workers still come.
  const int held = threadPool(Pool::Compute).maxThreadCount();
  QSemaphore release;
  for (int i = 0; i < held; ++i) threadPool(Pool::Compute).start([&] { release.acquire(); });
  runRounds(7, {8, 8});
  // One permit for each held job. The wait after it keeps the semaphore alive until the last job
  // has left acquire().
  release.release(held);
  threadPool(Pool::Compute).waitForDone();
}

TEST(Crew, CrewsOnComputeWorkersThemselvesFinish) {
  std::atomic<int> finished{0};
  const int crews = 2 * processorCount();
  for (int i = 0; i < crews; ++i)
    threadPool(Pool::Compute).start([&] {
      // Here the caller, and so hand 0, is itself a Compute worker.
      runRounds(7, {16, 16});
      finished.fetch_add(1);
    });
  // The time limit turns crews that wait for each other into a failure instead of a hang.
  ASSERT_TRUE(threadPool(Pool::Compute).waitForDone(120000));
  EXPECT_EQ(finished.load(), crews);
}

TEST(Crew, TheCallerDoesTheWorkWhenEveryWorkerHelpsAnotherCrew) {
  // One crew's round holds every worker until a second crew is done.
  const size_t workers = size_t(std::max(0, processorCount() - 1));
  if (workers == 0) GTEST_SKIP() << "one processor";
  std::atomic<size_t> holding{0};
  std::atomic<bool> released{false};
  Crew busy(workers);
  // There are as many pieces as workers and a piece does not return until released, so once
  // holding reaches that number no worker is free.
  busy.start(workers, [&](size_t) {
    holding.fetch_add(1);
    while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (holding.load() < workers && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(holding.load(), workers);
  runRounds(7, {8, 8});
  // This has to come before finish(), which would otherwise wait for pieces that never return.
  released.store(true);
  busy.finish();
}

TEST(Crew, ARoundLeftOpenIsFinishedBeforeTheCrewGoes) {
  // The counters are declared outside the block so that they outlive the crew, whose destructor
  // has to complete the round started here without finish().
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
  // The second call checks that preparing again is harmless.
  prepareComputeThreads();
  EXPECT_TRUE(threadPool(Pool::Compute).waitForDone(10000));
  runRounds(size_t(processorCount()), {64, 3});
}
