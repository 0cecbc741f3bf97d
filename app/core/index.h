#pragma once
// Index: the aggregates every page reads, derived once from a report in three
// linear passes (commits, files, timeline) and never changed afterwards.
// Days are the starts of local calendar days as the time zone stood when the
// index was built, as instants carrying the local offset of that moment.
// Every ranking breaks ties in text order, so nothing depends on the
// iteration order of a hash map. Safe to share between threads.

#include "core/ownership.h"
#include "core/records.h"
#include "core/stats.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

struct LanguageCount {
  QString key;   // language name
  qint64 value;  // files of the tip
};

struct Index {
  QHash<QString, Stats> stats;   // per changed path
  QMap<QDateTime, qint64> days;  // commits per local day
  QHash<QString, Stats> authors;
  QHash<QString, CommitRef> lookup;
  QMap<QDateTime, qint64> growth;       // running net lines per day along the timeline
  QHash<QString, Ownership> ownership;  // per file of the tip
  QList<qint64> activity;               // files changed per timeline commit, oldest first
  QHash<QString, qint64> position;      // timeline index per commit id
  CommitRef earliest;                   // null for an empty history
  qint64 physicalLines = 0;
  QList<LanguageCount> languages;  // most files first
  QStringList rankedPaths;         // most commits first
  QSet<QString> renamedFrom;
  QList<QDateTime> activityDates;  // keys of days, ascending
  QList<QDateTime> growthDates;    // keys of growth, ascending

  Index() = default;
  // Runs to completion, on a few threads of its own; no cancellation checks.
  explicit Index(const Report& report);

  // The commits of one path for a page: `commits` itself for "", `commits`
  // filtered by Path or Old for a rename source, else the path's own commits.
  QList<Commit> history(const QString& path, const QList<Commit>& commits) const;
  // The first six ranked paths.
  QStringList mostChanged() const;
};
