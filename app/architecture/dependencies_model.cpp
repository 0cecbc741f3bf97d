/*
 * Derives what the dependency page lists from a module graph. graphKeys() fixes one key order, and
 * the functions that take keys walk them as given, so which module comes first follows from that
 * order. NodeListModel shares the graph by pointer and looks a key up whenever a view asks.
 */
#include "architecture/dependencies_model.h"

#include <algorithm>

#include "core/text_order.h"

GraphKeys graphKeys(const ModuleGraph& graph) {
  // Nodes is ordered by QString's operator<, which compares UTF-16 units;
  // sort again by character code so keys beyond the BMP land where they belong.
  QStringList keys = graph.Nodes.keys();
  // For example, U+1F600 begins with the unit D83D and sorts before U+FF21 by units, but after it
  // by character code.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const QString& a, const QString& b) { return compareCodePoints(a, b) < 0; });
  return {graph.byPath(), keys};
}

QString startingModule(const QStringList& keys, const ModuleGraph& graph) {
  // Two separate passes, so a module in a cycle wins even when one that merely imports something
  // stands earlier.
  for (const QString& key : keys)
    if (graph.Nodes.value(key).Cycle > 0) return key;
  for (const QString& key : keys)
    if (!graph.Nodes.value(key).Imports.isEmpty()) return key;
  // value() gives an empty string for an empty list, where at() would be out of range.
  return keys.value(0);
}

QStringList searchKeys(const QStringList& keys, const ModuleGraph& graph, const QString& search) {
  if (search.isEmpty()) return keys;
  QStringList found;
  for (const QString& key : keys) {
    if (key.contains(search, Qt::CaseInsensitive)) {
      found.append(key);
      continue;
    }
    const auto node = graph.Nodes.constFind(key);
    if (node == graph.Nodes.constEnd()) continue;
    if (std::any_of(node->Files.cbegin(), node->Files.cend(),
                    [&](const QString& file) { return file.contains(search, Qt::CaseInsensitive); }))
      found.append(key);
  }
  return found;
}

QList<std::pair<QString, QString>> cycleEntries(const QStringList& keys, const ModuleGraph& graph) {
  QList<std::pair<QString, QString>> entries;
  for (const QString& key : keys) {
    const qint64 cycle = graph.Nodes.value(key).Cycle;
    // Both values go into one arg() call, so a "%1" inside a key is not replaced.
    if (cycle > 0) entries.append({key, QStringLiteral("#%1  %2").arg(QString::number(cycle), key)});
  }
  return entries;
}

void NodeListModel::setNodes(const QStringList& keys, std::shared_ptr<const ModuleGraph> graph) {
  // Keys and graph change within one reset, so views do not pair new keys with the old graph.
  beginResetModel();
  keys_ = keys;
  graph_ = std::move(graph);
  endResetModel();
}

int NodeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(keys_.size()); }

QVariant NodeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= keys_.size()) return {};
  const QString& key = keys_.at(index.row());
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return key;
  // Stays null without a graph or for an unknown key; the row then still shows its key, with cycle
  // 0 and no counts.
  const ModuleNode* node = nullptr;
  if (graph_) {
    const auto found = graph_->Nodes.constFind(key);
    if (found != graph_->Nodes.constEnd()) node = &*found;
  }
  if (role == CycleRole) return node ? node->Cycle : 0;
  if (role == CountsRole)
    return node ? QStringLiteral("%1 in  ·  %2 out").arg(node->Users.size()).arg(node->Imports.size()) : QString();
  return {};
}
