// How many workers a parallel history read uses.

#include "history.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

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
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableProcessors(), 1u);
  sched_setaffinity(0, sizeof saved, &saved);
  EXPECT_EQ(usableProcessors(), size_t(CPU_COUNT(&saved)));
}

}  // namespace
