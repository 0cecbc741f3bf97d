#pragma once
// SnapshotTreeModel: the time machine's file list as an outline: the
// snapshot's files that pass the filter (a case-insensitive part of the
// path) as a folder tree, then one row per path the commit at the position
// removed. File and removed rows carry their path as a tag and can be
// selected; folders cannot. A file changed by the commit carries its mark.

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

#include "core/records.h"

class SnapshotTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Kind { Folder, FileRow, Removed };
  enum Role {
    PathRole = Qt::UserRole + 1,  // the tag: "" for a folder
    KindRole,
    MarkRole,  // "+3 −1" for a changed file, else ""
    IdRole,    // the node's path, folders included
  };

  explicit SnapshotTreeModel(QObject* parent = nullptr);

  // Resets the rows. `changes` are the commit's first change per path.
  void setSnapshot(const QList<File>& files, const QString& filter, const QHash<QString, Change>& changes,
                   const QList<Change>& removed);

  // The row tagged with `path`; invalid for none.
  QModelIndex indexOfPath(const QString& path) const;
  // The folder row of a node path; invalid for none.
  QModelIndex indexOfFolder(const QString& id) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Node {
    QString id;
    QString name;  // the shown text
    QString tag;
    QString mark;
    Kind kind = Folder;
    int parent = -1;
    int row = 0;
    int first = 0;  // children: first … first + count − 1
    int count = 0;
  };

  QModelIndex indexOfNode(int node) const;
  const Node* nodeOf(const QModelIndex& index) const;

  std::vector<Node> nodes_;
  int top_ = 0;  // top rows: the tree's first level (nodes 0 … top_ − 1), then the removed rows
  std::vector<int> removedRows_;
  QHash<QString, int> byTag_;
  QHash<QString, int> folders_;
};
