#include "core/job_tracker.h"

JobTracker::JobTracker(QObject* receiver) : receiver_(receiver) {}

JobTracker::~JobTracker() {
  if (task_) task_->cancel();
}

void JobTracker::cancel() {
  if (task_) task_->cancel();
  task_.reset();
  key_.clear();
  ++serial_;
  const bool was = busy_;
  busy_ = false;
  if (was) emit idle();
}

// `done` may have started the next job; then the tracker stays busy.
void JobTracker::finish() {
  if (!busy_) emit idle();
}
