#pragma once
// The application's two named worker pools: Engine for runs that mostly wait
// on a tessary process, Compute for work that keeps a processor busy. Both are
// sized by the processors this process may use; they live until exit, and the
// application waits for their work before it goes. Compute's threads stay once
// started, so work split over them never waits for threads to be made.

#include <memory>

class QThreadPool;

enum class Pool { Engine, Compute };

QThreadPool& threadPool(Pool pool);

// Makes every Compute thread, and readies its memory allocator, ahead of
// their first work; once per process. Returns at once; the threads hold no
// work.
void prepareComputeThreads();

// Lets go of `held` on a Compute worker: freeing something large takes time
// the caller need not wait for. Nothing happens for null.
void releaseAside(std::shared_ptr<const void> held);
