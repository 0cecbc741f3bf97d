/*
 * Derives the page's settled state from its trackers: a start or idle signal recounts them all,
 * and only the change from unsettled to settled is announced.
 */
#include "kit/page.h"

#include "core/job_tracker.h"

Page::Page(PageId id, Store& s, QWidget* parent)
    : QWidget(parent), id_(id), s_(s), changes_(s, [this] { storeChanged(); }) {
  setObjectName(QStringLiteral("page"));
}

void Page::track(JobTracker& jobs) {
  tracked_.append(&jobs);
  connect(&jobs, &JobTracker::started, this, &Page::recount);
  connect(&jobs, &JobTracker::idle, this, &Page::recount);
  // Picks up a tracker that is already busy.
  recount();
}

void Page::recount() {
  bool busy = false;
  // A destroyed tracker leaves a null QPointer and counts as idle.
  for (const QPointer<JobTracker>& jobs : tracked_) busy = busy || (jobs && jobs->busy());
  const bool was = settled_;
  settled_ = !busy;
  if (settled_ && !was) emit settled();
}
