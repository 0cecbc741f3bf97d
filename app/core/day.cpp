#include "core/day.h"

#include <ctime>

namespace {

struct Wall {
  int year, yday, seconds;  // seconds since local midnight
};

Wall wallAt(qint64 seconds) {
  const time_t t = time_t(seconds);
  tm local{};
  localtime_r(&t, &local);
  return {local.tm_year, local.tm_yday, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec};
}

bool sameDay(const Wall& a, const Wall& b) { return a.year == b.year && a.yday == b.yday; }

}  // namespace

DayStart::DayStart() { tzset(); }

qint64 DayStart::operator()(qint64 seconds) {
  if (!(start_ < end_ && seconds >= start_ && seconds < end_) && !ordinaryDay(seconds))
    fromCalendar(seconds);
  return start_ * 1000;
}

// A day of 24 hours whose midnight occurs once: found from the wall clock with
// the C library alone. Anything else (a daylight-saving change that day) is
// left to Qt's calendar.
bool DayStart::ordinaryDay(qint64 seconds) {
  const Wall now = wallAt(seconds);
  const qint64 start = seconds - now.seconds;
  const qint64 end = start + 86400;
  const Wall first = wallAt(start);
  const Wall before = wallAt(start - 1);
  const Wall next = wallAt(end);
  const Wall last = wallAt(end - 1);
  if (!sameDay(first, now) || first.seconds != 0 || sameDay(before, now)) return false;
  if (sameDay(next, now) || next.seconds != 0 || !sameDay(last, now)) return false;
  start_ = start;
  end_ = end;
  return true;
}

void DayStart::fromCalendar(qint64 seconds) {
  const QDate date = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).date();
  const QDateTime start = date.startOfDay(Qt::LocalTime);
  const QDateTime end = date.addDays(1).startOfDay(Qt::LocalTime);
  if (!start.isValid() || !end.isValid()) {
    start_ = end_ = seconds;
    return;
  }
  start_ = start.toSecsSinceEpoch();
  end_ = end.toSecsSinceEpoch();
}

QDateTime DayStart::toDateTime(qint64 startMsecs) {
  // A fixed offset, not local time: the key stays the same instant even if
  // the process's time zone changes before the next build.
  const time_t t = time_t(startMsecs / 1000);
  tm local{};
  localtime_r(&t, &local);
  return QDateTime::fromMSecsSinceEpoch(startMsecs, Qt::OffsetFromUTC, int(local.tm_gmtoff));
}
