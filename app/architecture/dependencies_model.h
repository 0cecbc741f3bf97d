#pragma once
// The dependency graph page's pure work, on a copy of the import graph:
// the path-to-module mapping with the keys in character-code order, the
// module the page starts on, the search filter, the modules of cycles for
// the menu, and the item model of every node list (key, cycle and counts).

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

#include <memory>

#include "core/records.h"

struct GraphKeys {
  QHash<QString, QString> mapping;  // file path → module key
  QStringList keys;                 // sorted by character code
};

GraphKeys graphKeys(const ModuleGraph& graph);

// The module to start on when the selection is in none: the first in a
// cycle, else the first that imports something, else the first; "" for none.
QString startingModule(const QStringList& keys, const ModuleGraph& graph);

// The keys whose key or one of whose files contains `search`, ignoring case; all for "".
QStringList searchKeys(const QStringList& keys, const ModuleGraph& graph, const QString& search);

// The keys in a cycle, in key order, with their menu titles "#N  key".
QList<std::pair<QString, QString>> cycleEntries(const QStringList& keys, const ModuleGraph& graph);

class NodeListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { CycleRole = Qt::UserRole + 1, CountsRole };

  using QAbstractListModel::QAbstractListModel;

  void setNodes(const QStringList& keys, std::shared_ptr<const ModuleGraph> graph);
  const QStringList& keys() const { return keys_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  // The key; its cycle number (0 for none); "N in  ·  M out" ("" for a key the graph lacks).
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QStringList keys_;
  std::shared_ptr<const ModuleGraph> graph_;
};
