#pragma once
// TreeNode: one node of a snapshot's folder tree, named by its path. A node
// holds either a file (a leaf) or its children (a folder). build() groups
// files by their path component at a depth: keys in code-point order, each
// group in input order; a node's id is the first depth + 1 components of its
// group's first file. Empty components (a//b) are dropped. flatTree() is the
// same tree as one list for item models. Pure; each path is split once.

#include "core/records.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

struct TreeNode {
  QString id;
  QString name;
  std::optional<File> file;
  std::optional<QList<TreeNode>> children;

  const QString& identity() const { return id; }
  bool isFolder() const { return children.has_value(); }

  // The nodes of one level. A file without components is skipped; a path
  // that is both a file and a folder takes the form of its group's first
  // file (a leaf leaves out what lies below it).
  static QList<TreeNode> build(const QList<File>& files, int depth);
};

// One node of the tree in a flat list: the nodes of a level lie side by side
// in key order, so a folder's children are `first` … `first + count` − 1.
struct FlatNode {
  QString id;
  QString name;
  qsizetype file = -1;  // index into the files for a leaf
  int parent = -1;
  int row = 0;          // among its siblings
  int first = 0;        // first child
  int count = 0;        // children; 0 for a leaf
};

struct FlatTree {
  std::vector<FlatNode> nodes;
  int topCount = 0;  // the first level: nodes 0 … topCount − 1
};

FlatTree flatTree(const QList<File>& files, int depth = 0);
