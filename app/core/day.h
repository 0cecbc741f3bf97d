#pragma once
// DayStart: maps an instant to the start of its calendar day in the local time
// zone as it is when the value is made. Days start at local midnight (or the
// first valid instant after it) and last 23, 24 or 25 hours across
// daylight-saving changes. Keeps the last day's interval, so a run of instants
// on one day costs one comparison each. Not shared between threads.

#include <QDateTime>

class DayStart {
 public:
  // Reads the time zone once, here.
  DayStart();

  // Milliseconds since 1970 of the start of the day holding `seconds`.
  qint64 operator()(qint64 seconds);

  // The start of that day, at the local offset then in effect.
  static QDateTime toDateTime(qint64 startMsecs);

 private:
  bool ordinaryDay(qint64 seconds);
  void fromCalendar(qint64 seconds);

  qint64 start_ = 0;  // seconds since 1970
  qint64 end_ = 0;    // exclusive; start_ == end_ means nothing cached
};
