/*
 * Flattens a snapshot into one vector of nodes and serves it as a two-part outline: the filtered
 * folder tree, then the removed paths as extra top rows. An index carries its node's position in
 * nodes_ as internal id, so parent, child and data lookups are plain vector accesses. setSnapshot
 * is the one place that changes the nodes, always inside a model reset, and it also fills the
 * hashes that lead from a path or folder id back to a row.
 */
#include "machine/snapshot_tree_model.h"

#include "core/tree_node.h"
#include "machine/machine_model.h"

namespace {

// The removed rows' text: a minus sign, a space, the path.
QString removedText(const QString& path) { return QStringLiteral("\u2212 ") + path; }

}  // namespace

SnapshotTreeModel::SnapshotTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void SnapshotTreeModel::setSnapshot(const QList<File>& files, const QString& filter,
                                    const QHash<QString, Change>& changes, const QList<Change>& removed) {
  QList<File> shown;
  if (filter.isEmpty()) {
    shown = files;
  } else {
    for (const File& file : files)
      if (file.Path.contains(filter, Qt::CaseInsensitive)) shown << file;
  }
  // The nodes' file numbers point into shown, so the list must stay unchanged until the loop below
  // has read the paths.
  FlatTree tree = flatTree(shown, 0);

  beginResetModel();
  nodes_.clear();
  byTag_.clear();
  folders_.clear();
  removedRows_.clear();
  nodes_.reserve(tree.nodes.size() + size_t(removed.size()));
  byTag_.reserve(shown.size() + removed.size());
  // Nodes are appended in the flat tree's own order, so its parent and first positions hold for
  // nodes_ too.
  for (FlatNode& flat : tree.nodes) {
    Node node;
    node.id = std::move(flat.id);
    node.name = std::move(flat.name);
    node.parent = flat.parent;
    node.row = flat.row;
    node.first = flat.first;
    node.count = flat.count;
    const int at = int(nodes_.size());
    // A negative file number marks a folder.
    if (flat.file < 0) {
      folders_.insert(node.id, at);
    } else {
      node.kind = FileRow;
      node.tag = shown[flat.file].Path;
      if (const auto change = changes.constFind(node.tag); change != changes.constEnd())
        node.mark = machine::markText(*change);
      byTag_.insert(node.tag, at);
    }
    nodes_.push_back(std::move(node));
  }
  top_ = tree.topCount;
  // Removed paths skip the filter and stay listed whatever is typed.
  for (const Change& change : removed) {
    Node node;
    node.id = change.Path;
    node.name = removedText(change.Path);
    node.tag = change.Path;
    node.kind = Removed;
    // Numbered on from the tree's first level: with top_ at 3, the second removed row is row 4.
    node.row = top_ + int(removedRows_.size());
    removedRows_.push_back(int(nodes_.size()));
    // The first row to claim a path keeps it, so a file row wins over a removed row, and repeated
    // removals lead to the first.
    if (!byTag_.contains(change.Path)) byTag_.insert(change.Path, int(nodes_.size()));
    nodes_.push_back(std::move(node));
  }
  endResetModel();
}

QModelIndex SnapshotTreeModel::indexOfNode(int node) const {
  // Top nodes have parent -1, which becomes the invalid index that Qt reads as the root.
  if (node < 0) return {};
  return createIndex(nodes_[size_t(node)].row, 0, quintptr(node));
}

const SnapshotTreeModel::Node* SnapshotTreeModel::nodeOf(const QModelIndex& index) const {
  // Rejects indexes of other models and positions past the current nodes before the vector is
  // accessed.
  if (!index.isValid() || index.model() != this || index.internalId() >= nodes_.size()) return nullptr;
  return &nodes_[size_t(index.internalId())];
}

QModelIndex SnapshotTreeModel::indexOfPath(const QString& path) const {
  const auto hit = byTag_.constFind(path);
  return hit == byTag_.constEnd() ? QModelIndex() : indexOfNode(*hit);
}

QModelIndex SnapshotTreeModel::indexOfFolder(const QString& id) const {
  const auto hit = folders_.constFind(id);
  return hit == folders_.constEnd() ? QModelIndex() : indexOfNode(*hit);
}

QModelIndex SnapshotTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) {
    // The first level sits at the start of nodes_, so a row below top_ is its own node position.
    // With top_ at 3, row 4 is removedRows_[1].
    if (row < top_) return indexOfNode(row);
    return row - top_ < int(removedRows_.size()) ? indexOfNode(removedRows_[size_t(row - top_)]) : QModelIndex();
  }
  const Node* up = nodeOf(parent);
  if (!up || row >= up->count) return {};
  // Siblings are adjacent: a folder whose first child is node 7 has its row 2 at node 9.
  return indexOfNode(up->first + row);
}

QModelIndex SnapshotTreeModel::parent(const QModelIndex& child) const {
  const Node* node = nodeOf(child);
  return node ? indexOfNode(node->parent) : QModelIndex();
}

int SnapshotTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return top_ + int(removedRows_.size());
  if (parent.column() != 0) return 0;
  const Node* node = nodeOf(parent);
  return node ? node->count : 0;
}

int SnapshotTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant SnapshotTreeModel::data(const QModelIndex& index, int role) const {
  const Node* node = nodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole: return node->name;
    // Files show their full path because the row's name may be shortened when painted.
    case Qt::ToolTipRole: return node->kind == FileRow ? QVariant(node->tag) : QVariant();
    case PathRole: return node->tag;
    case KindRole: return int(node->kind);
    case MarkRole: return node->mark;
    case IdRole: return node->id;
    default: return {};
  }
}

Qt::ItemFlags SnapshotTreeModel::flags(const QModelIndex& index) const {
  const Node* node = nodeOf(index);
  if (!node) return Qt::NoItemFlags;
  // SnapshotPanes::selectPath tests the missing selectable flag to tell that the keyboard rests on
  // a folder.
  if (node->kind == Folder) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
