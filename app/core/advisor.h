#pragma once
// The change advisor's scan: tracked files that usually changed together with
// the paths changed in the working tree, from the report's history alone.
// One suggestion per suggested path, the best by `better`; the result is
// sorted by `better`, a total order, so map iteration order never shows.

#include "core/records.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

struct Suggestion {
  QString id;         // the suggested path
  QString source;     // the changed path it comes from
  qint64 shared = 0;  // qualifying commits that changed both
  qint64 total = 0;   // qualifying commits that changed source

  double confidence() const { return double(shared) / double(total); }
};

// True when `a` goes before `b`: higher confidence, then more shared
// commits, then source and id in text order.
bool better(const Suggestion& a, const Suggestion& b);

// `source` "" scans every changed path, else only that one. Commits count
// from `cutoff` on, without merges and with at most `maximum` changes;
// suggestions need at least `minimum` shared commits. Never cancelled: it
// runs to its end and the caller decides whether to use the result.
QList<Suggestion> suggestions(const Report& report, const QSet<QString>& changed,
                              const QString& source, qint64 minimum, qint64 maximum,
                              const QDateTime& cutoff);
