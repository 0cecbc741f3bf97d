#include "core/thread_pools.h"

#include <QThreadPool>

#include <algorithm>

#include "core/processors.h"

namespace {

struct Pools {
  Pools() {
    // Engine runs sit in a process's pipe, so several per processor keep the machine busy.
    engine.setMaxThreadCount(std::max(8, 4 * processorCount()));
    compute.setMaxThreadCount(processorCount());
  }
  QThreadPool engine;
  QThreadPool compute;
};

}  // namespace

QThreadPool& threadPool(Pool pool) {
  static Pools pools;  // waits for running work at exit
  return pool == Pool::Engine ? pools.engine : pools.compute;
}
