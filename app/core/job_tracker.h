#pragma once
// JobTracker: one keyed background job at a time for one receiving object.
// start() under the key of the current job does nothing (the job runs on or
// its result stands); under a new key it cancels the current job and starts
// the new one on the named pool. The work gets the job's Task and returns a
// value; `done` gets that value on the main thread, and only while the
// receiver lives, the job is the current one and nobody cancelled it. The
// destructor cancels the current job. Key requests by their inputs: the Store
// announces every assignment, equal or not.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <optional>
#include <utility>

#include "core/task.h"
#include "core/thread_pools.h"

class JobTracker : public QObject {
  Q_OBJECT

 public:
  explicit JobTracker(QObject* receiver);
  ~JobTracker() override;

  // Returns false when the key is the current job's and nothing started.
  template <class Work, class Done>
  bool start(const QString& key, Pool pool, Work work, Done done);
  // The same superseding for work that runs elsewhere, such as a loop: unless
  // `key` is current, cancels the current task and calls `begin`, which starts
  // the work and returns its task. Adopted work never makes the tracker busy.
  template <class Begin>
  bool adopt(const QString& key, Begin begin);
  // Cancels the current job and forgets its key, so the next start runs.
  void cancel();

  // A job started and its result is not applied yet.
  bool busy() const { return busy_; }
  const QString& key() const { return key_; }
  // The current job's task, also after it finished.
  const std::optional<Task>& task() const { return task_; }

 signals:
  void started(const QString& key);
  // The tracker went from busy to idle: a result applied, or cancel().
  void idle();

 private:
  bool current(const Task& task, quint64 serial) const {
    return !receiver_.isNull() && serial == serial_ && !task.isCancelled();
  }
  void finish();

  QPointer<QObject> receiver_;
  QString key_;
  std::optional<Task> task_;
  quint64 serial_ = 0;
  bool busy_ = false;
};

template <class Begin>
bool JobTracker::adopt(const QString& key, Begin begin) {
  if (task_ && key == key_) return false;
  cancel();
  key_ = key;
  task_ = begin();
  return true;
}

template <class Work, class Done>
bool JobTracker::start(const QString& key, Pool pool, Work work, Done done) {
  if (task_ && key == key_) return false;
  if (task_) task_->cancel();
  const Task task;
  task_ = task;
  key_ = key;
  const quint64 serial = ++serial_;
  busy_ = true;
  emit started(key);
  QPointer<JobTracker> self(this);
  threadPool(pool).start([self, task, serial, work = std::move(work), done = std::move(done)]() mutable {
    if (task.isCancelled()) return;
    auto value = work(task);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [self, task, serial, done = std::move(done), value = std::move(value)]() mutable {
          if (!self || !self->current(task, serial)) return;
          self->busy_ = false;
          done(std::move(value));
          if (self) self->finish();
        },
        Qt::QueuedConnection);
  });
  return true;
}
