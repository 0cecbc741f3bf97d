#include "core/thread_pools.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/processors.h"
#include "core/warm_allocator.h"

namespace {

void waitForPools();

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
