#pragma once
// Findings: the six ranked lists of structural findings of one report, its
// import graph and a period start: Hidden Coupling, Large Files, Churn,
// Ownership, Growth and Cycles, in that row order. A pure value computation:
// it reads only its arguments, never fails and runs on any thread.
//
// Co-change counting is quadratic per commit, so commits with more than 50
// changes stay out of it and `budget` caps the pair observations, newest
// commits first; the commit that would exceed it sets `clipped` and adds
// nothing, and no later commit is counted. Churn, growth and ownership take
// in every counting commit (in the period, not a merge) regardless.
// Each row is sorted by score descending, then title in text order.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/records.h"

struct Finding {
  QString title;  // also the finding's identity within its row
  QString detail;
  qint64 score = 0;
  QStringList paths;  // the first one is where navigation goes
};

struct Findings {
  enum Kind { HiddenCoupling, LargeFiles, Churn, Ownership, Growth, Cycles, KindCount };

  Findings() = default;
  Findings(const Report& report, const ModuleGraph& graph, const QDateTime& cutoff,
           qint64 budget = 200000);

  QList<QList<Finding>> rows = QList<QList<Finding>>(KindCount);
  bool clipped = false;
  // The commits the co-change counts took in with two or more analysed files, newest first.
  QList<Commit> sample;
};

// The commits of `sample` that change every one of `paths`, in their order.
QList<Commit> touchingAll(const QList<Commit>& sample, const QStringList& paths);
