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
  const QList<TreeNode> tree = TreeNode::build(shown, 0);

  beginResetModel();
  nodes_.clear();
  top_.clear();
  byTag_.clear();
  folders_.clear();
  nodes_.reserve(size_t(shown.size()) * 2 + size_t(removed.size()));

  // Depth first, so each node's index is known before its children's.
  const auto add = [this, &changes](auto& self, const TreeNode& from, int parent, int row) -> int {
    const int at = int(nodes_.size());
    Node node;
    node.id = from.id;
    node.name = from.name;
    node.parent = parent;
    node.row = row;
    node.kind = from.isFolder() ? Folder : FileRow;
    nodes_.push_back(std::move(node));
    if (from.isFolder()) {
      folders_.insert(from.id, at);
      std::vector<int> children;
      children.reserve(size_t(from.children->size()));
      for (const TreeNode& child : *from.children) children.push_back(self(self, child, at, int(children.size())));
      nodes_[size_t(at)].children = std::move(children);
    } else {
      Node& leaf = nodes_[size_t(at)];
      leaf.tag = from.file->Path;
      if (const auto change = changes.constFind(leaf.tag); change != changes.constEnd())
        leaf.mark = machine::markText(*change);
      byTag_.insert(leaf.tag, at);
    }
    return at;
  };
  for (const TreeNode& root : tree) top_.push_back(add(add, root, -1, int(top_.size())));
  for (const Change& change : removed) {
    Node node;
    node.id = change.Path;
    node.name = removedText(change.Path);
    node.tag = change.Path;
    node.kind = Removed;
    node.row = int(top_.size());
    top_.push_back(int(nodes_.size()));
    if (!byTag_.contains(change.Path)) byTag_.insert(change.Path, int(nodes_.size()));
    nodes_.push_back(std::move(node));
  }
  endResetModel();
}

QModelIndex SnapshotTreeModel::indexOfNode(int node) const {
  if (node < 0) return {};
  return createIndex(nodes_[size_t(node)].row, 0, quintptr(node));
}

const SnapshotTreeModel::Node* SnapshotTreeModel::nodeOf(const QModelIndex& index) const {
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
  if (!parent.isValid()) return row < int(top_.size()) ? indexOfNode(top_[size_t(row)]) : QModelIndex();
  const Node* up = nodeOf(parent);
  if (!up || row >= int(up->children.size())) return {};
  return indexOfNode(up->children[size_t(row)]);
}

QModelIndex SnapshotTreeModel::parent(const QModelIndex& child) const {
  const Node* node = nodeOf(child);
  return node ? indexOfNode(node->parent) : QModelIndex();
}

int SnapshotTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(top_.size());
  if (parent.column() != 0) return 0;
  const Node* node = nodeOf(parent);
  return node ? int(node->children.size()) : 0;
}

int SnapshotTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant SnapshotTreeModel::data(const QModelIndex& index, int role) const {
  const Node* node = nodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole: return node->name;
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
  if (node->kind == Folder) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
