#pragma once
// Small builders for report records in core tests.

#include "core/records.h"

inline Change change(const QString& path, qint64 add = 1, qint64 del = 0, const QString& old = {}) {
  return Change{path, old, add, del};
}

inline Commit commit(const QString& hash, qint64 date, const QList<Change>& changes,
                     const QString& author = "ann", const QString& parents = "p0") {
  return Commit{hash, author, "message " + hash, parents, date, changes};
}

inline File file(const QString& path, qint64 lines = 1, const QString& id = "0") {
  return File{path, id, 10, lines};
}

// Seconds since 1970 of a local date and time in the pinned zone.
inline qint64 local(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toSecsSinceEpoch();
}
