#include "day.h"

qint64 DayStart::operator()(qint64 seconds) {
  const qint64 msecs = seconds * 1000;
  if (start_ < end_ && msecs >= start_ && msecs < end_) return start_;
  const QDate date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).date();
  const QDateTime start = date.startOfDay(Qt::LocalTime);
  const QDateTime end = date.addDays(1).startOfDay(Qt::LocalTime);
  if (!start.isValid()) {
    start_ = end_ = 0;
    return msecs;
  }
  start_ = start.toMSecsSinceEpoch();
  end_ = end.isValid() ? end.toMSecsSinceEpoch() : start_;
  return start_;
}

QDateTime DayStart::toDateTime(qint64 startMsecs) {
  return QDateTime::fromMSecsSinceEpoch(startMsecs, Qt::LocalTime);
}
