/*
 * Folds bursts of Store signals into one call of the reaction, through a zero-length single-shot
 * timer that the signals start and the event loop fires.
 */
#include "core/change_batch.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include "core/store.h"

ChangeBatch::ChangeBatch(Store& s, std::function<void()> react, std::initializer_list<Signal> heard,
                         QObject* parent)
    : QObject(parent), react_(std::move(react)) {
  timer_.setSingleShot(true);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, [this] { react_(); });
  if (heard.size() > 0) {
    for (const Signal signal : heard) connect(&s, signal, this, &ChangeBatch::schedule);
    return;
  }
  // Starting at propertyOffset() leaves out the properties inherited from QObject. Properties
  // sharing a notify signal connect it more than once, which schedule() absorbs.
  const QMetaObject& meta = Store::staticMetaObject;
  const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("schedule()"));
  for (int n = meta.propertyOffset(); n < meta.propertyCount(); ++n)
    if (const QMetaProperty property = meta.property(n); property.hasNotifySignal())
      connect(&s, property.notifySignal(), this, slot);
}

void ChangeBatch::schedule() {
  if (!timer_.isActive()) timer_.start();
}
