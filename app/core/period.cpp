#include "core/period.h"

#include <limits>

QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

bool isDistantPast(const QDateTime& cutoff) { return !cutoff.isValid() || cutoff <= distantPast(); }

qint64 cutoffSeconds(const QDateTime& cutoff) {
  if (isDistantPast(cutoff)) return std::numeric_limits<qint64>::min();
  // Rounded up: a commit counts when its whole second is at or after the cutoff.
  const qint64 ms = cutoff.toMSecsSinceEpoch();
  return ms >= 0 ? (ms + 999) / 1000 : -(-ms / 1000);
}
