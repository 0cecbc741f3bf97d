#pragma once
// Page: the base of every page view. It knows its PageId and its Store, hears
// the Store once per turn of the event loop (storeChanged()) and tells when
// its own requests have finished: settled() is emitted whenever the last busy
// tracked JobTracker goes idle. A page with nothing to request is settled from
// the start; a page that requests at once starts its first job in its
// constructor, so it is unsettled before anyone looks.

#include <QList>
#include <QPointer>
#include <QWidget>

#include "core/change_batch.h"
#include "core/pages.h"

class JobTracker;
class Store;

class Page : public QWidget {
  Q_OBJECT

 public:
  Page(PageId id, Store& s, QWidget* parent);

  PageId id() const { return id_; }
  bool isSettled() const { return settled_; }

 signals:
  void settled();

 protected:
  Store& store() const { return s_; }
  // Once per turn of the event loop after any published Store property was assigned.
  virtual void storeChanged() {}
  // Counts `jobs` among the page's own requests.
  void track(JobTracker& jobs);

 private:
  void recount();

  const PageId id_;
  Store& s_;
  ChangeBatch changes_;
  QList<QPointer<JobTracker>> tracked_;
  bool settled_ = true;
};
