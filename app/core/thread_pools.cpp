#include "core/thread_pools.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/processors.h"

namespace {

void waitForPools();

// What the warming touched, so that it is not optimised away.
std::atomic<size_t> warmed{0};

// A thread's first allocations make its own heap, and a first large block
// freed lets later ones come from the heaps instead of a fresh mapping each,
// whose unmapping interrupts every thread: a first decode would pay both.
void warmAllocator() {
  const std::vector<std::string> small(1000, std::string(100, 'x'));
  const std::unique_ptr<char, decltype(&std::free)> large(
      static_cast<char*>(std::malloc(size_t(4) << 20)), &std::free);
  if (large) large.get()[0] = 1;
  warmed.fetch_add(small.size() + (large ? size_t(large.get()[0]) : 0), std::memory_order_relaxed);
}

struct Pools {
  Pools() {
    // Engine runs sit in a process's pipe, so several per processor keep the machine busy.
    engine.setMaxThreadCount(std::max(8, 4 * processorCount()));
    compute.setMaxThreadCount(processorCount());
    // Compute threads stay once started: a decode after a pause would
    // otherwise wait for its helpers' threads to be made again.
    compute.setExpiryTimeout(-1);
    // Work hands its results to the application: it ends before the application does.
    qAddPostRoutine(waitForPools);
  }
  QThreadPool engine;
  QThreadPool compute;
};

Pools& pools() {
  static Pools made;
  return made;
}

void waitForPools() {
  pools().engine.waitForDone();
  pools().compute.waitForDone();
}

}  // namespace

QThreadPool& threadPool(Pool pool) { return pool == Pool::Engine ? pools().engine : pools().compute; }

void prepareComputeThreads() {
  static std::once_flag prepared;
  std::call_once(prepared, [] {
    QThreadPool& compute = pools().compute;
    struct Arrivals {
      std::mutex lock;
      std::condition_variable all;
      int count = 0;
    };
    const int threads = compute.maxThreadCount();
    const auto arrivals = std::make_shared<Arrivals>();
    // Each task holds its thread until the others stand, so that each is given
    // a thread of its own rather than one that has just finished; a busy pool
    // lets them go after a moment.
    for (int i = 0; i < threads; ++i)
      compute.start([arrivals, threads] {
        warmAllocator();
        std::unique_lock guard(arrivals->lock);
        if (++arrivals->count == threads) arrivals->all.notify_all();
        arrivals->all.wait_for(guard, std::chrono::milliseconds(20),
                               [&] { return arrivals->count == threads; });
      });
  });
}

void releaseAside(std::shared_ptr<const void> held) {
  if (held) threadPool(Pool::Compute).start([held = std::move(held)]() mutable { held.reset(); });
}
