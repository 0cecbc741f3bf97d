#pragma once
// TreeDelta: what changed between two snapshots of the tree. A path is in at
// most one of the three sets; the empty delta means no difference.

#include "core/records.h"

#include <QList>
#include <QSet>
#include <QString>

struct TreeDelta {
  QSet<QString> added;     // only in the later snapshot
  QSet<QString> removed;   // only in the earlier snapshot
  QSet<QString> modified;  // in both, with different blob ids

  TreeDelta() = default;
  TreeDelta(const QList<File>& earlier, const QList<File>& later);

  bool isEmpty() const { return added.isEmpty() && removed.isEmpty() && modified.isEmpty(); }
};
