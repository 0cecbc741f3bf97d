#pragma once
// TreeNode: one node of a snapshot's folder tree, named by its path. A node
// holds either a file (a leaf) or its children (a folder). build() groups
// files by their path component at a depth: keys in code-point order, each
// group in input order; a node's id is the first depth + 1 components of its
// group's first file. Empty components (a//b) are dropped. Pure.

#include "core/records.h"

#include <QList>
#include <QString>

#include <optional>

struct TreeNode {
  QString id;
  QString name;
  std::optional<File> file;
  std::optional<QList<TreeNode>> children;

  const QString& identity() const { return id; }
  bool isFolder() const { return children.has_value(); }

  // The nodes of one level. A file without components is skipped; a path
  // that is both a file and a folder takes the form of its group's first file.
  static QList<TreeNode> build(const QList<File>& files, int depth);
};
