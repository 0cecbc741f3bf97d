#include "core/thread_pools.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

#include "core/processors.h"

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
