#pragma once
// Change coupling: the paths changed in the same commits as one path, with
// how often (shared), how much of the path's history that is (confidence)
// and how strongly the two histories overlap (Jaccard similarity). Rows are
// sorted by shared commits, ties in text order. Cancellation gives an empty
// list, never a partial one.

#include "core/index.h"
#include "core/task.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct Coupled {
  QString path;
  qint64 shared = 0;
  double confidence = 0;  // shared / qualifying commits of the given path
  double jaccard = 0;     // shared / (own + other's qualifying commits - shared)
};

QList<Coupled> related(const QString& path, const Index& index, qint64 minimum, qint64 maximum,
                       bool skipRoot, const QDateTime& cutoff, const Task& task = {});

// The figures of one row, as the lists and the network print them:
// "12 shared  ·  75.0% confidence  ·  J 0.43".
QString figures(const Coupled& row);
