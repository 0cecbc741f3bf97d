// The keyed job tracker: a repeated key leaves the job alone, a new key
// supersedes it, a destroyed receiver or a cancel drops the result, and the
// destructor cancels the work in flight.

#include "core/job_tracker.h"

#include "core_app.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// Holds work on its thread until opened, so each case decides what happens meanwhile.
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

struct Runs {
  QStringList applied;         // keys whose result was applied, in order
  std::atomic<int> started{0};   // work that began
  std::atomic<int> sawCancel{0}; // work that found its task cancelled when released
};

// Starts a job under `key` that waits for `gate`, then returns the key.
bool startJob(JobTracker& jobs, const QString& key, Runs& run, const std::shared_ptr<Gate>& gate,
              Pool pool = Pool::Compute) {
  return jobs.start(
      key, pool,
      [&run, gate, key](const Task& task) {
        ++run.started;
        gate->wait();
        if (task.isCancelled()) ++run.sawCancel;
        return key;
      },
      [&run](const QString& value) { run.applied.append(value); });
}

void settle(Runs& run, int started) {
  ASSERT_TRUE(eventually([&] { return run.started.load() >= started; }));
}

struct Case {
  const char* name;
  // Acts on the tracker after the first job ("a") started; `receiver` may be deleted.
  std::function<void(JobTracker*&, QObject*&, Runs&, const std::shared_ptr<Gate>&)> act;
  QStringList applied;
  int cancelled;  // jobs that saw their cancellation
};

}  // namespace

TEST(JobTracker, Cases) {
  const Case cases[] = {
      {"same key leaves the running job alone",
       [](JobTracker*& jobs, QObject*&, Runs& run, const std::shared_ptr<Gate>& gate) {
         EXPECT_FALSE(startJob(*jobs, "a", run, gate));
       },
       {"a"}, 0},
      {"new key cancels the old and applies only the new",
       [](JobTracker*& jobs, QObject*&, Runs& run, const std::shared_ptr<Gate>& gate) {
         EXPECT_TRUE(startJob(*jobs, "b", run, gate));
       },
       {"b"}, 1},
      {"receiver destroyed drops the result",
       [](JobTracker*&, QObject*& receiver, Runs&, const std::shared_ptr<Gate>&) {
         delete receiver;
         receiver = nullptr;
       },
       {}, 0},
      {"cancel in flight drops the result and lets the key run again",
       [](JobTracker*& jobs, QObject*&, Runs& run, const std::shared_ptr<Gate>& gate) {
         jobs->cancel();
         EXPECT_FALSE(jobs->busy());
         EXPECT_TRUE(startJob(*jobs, "a", run, gate));
       },
       {"a"}, 1},
      {"destroying the tracker cancels its job",
       [](JobTracker*& jobs, QObject*&, Runs&, const std::shared_ptr<Gate>&) {
         delete jobs;
         jobs = nullptr;
       },
       {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runs run;
    auto gate = std::make_shared<Gate>();
    QObject* receiver = new QObject;
    JobTracker* jobs = new JobTracker(receiver);
    ASSERT_TRUE(startJob(*jobs, "a", run, gate));
    EXPECT_TRUE(jobs->busy());
    settle(run, 1);
    c.act(jobs, receiver, run, gate);
    gate->open();
    threadPool(Pool::Compute).waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(run.applied, c.applied);
    EXPECT_EQ(run.sawCancel.load(), c.cancelled);
    if (jobs && receiver) {
      EXPECT_FALSE(jobs->busy());
      // The key stands after its result: asking again starts nothing.
      if (!c.applied.isEmpty()) {
        EXPECT_FALSE(startJob(*jobs, c.applied.last(), run, gate));
      }
    }
    delete jobs;
    delete receiver;
  }
}

TEST(JobTracker, AppliesOnTheMainThreadAndGoesIdle) {
  QObject receiver;
  JobTracker jobs(&receiver);
  int idle = 0;
  QObject::connect(&jobs, &JobTracker::idle, [&] { ++idle; });
  QThread* appliedOn = nullptr;
  QThread* ranOn = nullptr;
  jobs.start(
      "k", Pool::Engine, [&](const Task&) { ranOn = QThread::currentThread(); return 7; },
      [&](int value) {
        EXPECT_EQ(value, 7);
        appliedOn = QThread::currentThread();
      });
  ASSERT_TRUE(eventually([&] { return !jobs.busy(); }));
  EXPECT_EQ(appliedOn, QCoreApplication::instance()->thread());
  EXPECT_NE(ranOn, appliedOn);
  EXPECT_EQ(idle, 1);
}
