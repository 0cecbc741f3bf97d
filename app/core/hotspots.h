#pragma once
// Hotspot ranking: the files that change most, filtered by the page's
// choices and ranked by one column. HotspotOptions holds the choices and
// evaluates them; HotspotResult is the ranking with the statistics it came
// from and the peak commit count that bars are scaled to.

#include "core/index.h"
#include "core/period.h"
#include "core/task.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>

struct HotspotResult;

struct HotspotOptions {
  QString name;            // contained in the path, ignoring case
  QString dir;             // prefix of the path, case-sensitive
  QString ext;             // extension without its dot, case-sensitive
  bool tests = false;      // leave out test files
  bool generated = false;  // leave out generated, minified, lock and dependency files
  qint64 sort = 0;         // 0 commits, 1 added, 2 deleted, 3 churn, 4 authors, 5 newest commit
  bool reverse = false;
  QDateTime cutoff = distantPast();  // start of the period

  bool operator==(const HotspotOptions& other) const;

  // The ranking over `index`, whose report's commits, newest first, are
  // `commits`; none when `task` is cancelled.
  std::optional<HotspotResult> evaluate(const Index& index, const QList<Commit>& commits,
                                        const Task& task = {}) const;
};

struct HotspotResult {
  HotspotOptions options;
  QStringList paths;            // passed every filter, in ranking order
  QHash<QString, Stats> stats;  // of the whole history or of the period
  qint64 peak = 1;              // largest commit count among `paths`, at least 1
};
