/*
 * Groups slash-separated paths into a tree, level by level, working on file indices and views
 * instead of copied strings. Builder produces the flat list, and nested() turns that list into
 * TreeNodes, so both forms share one grouping. The views point into the paths of the caller's
 * list, which must stay unchanged while a build runs.
 */
#include "core/tree_node.h"

#include "core/text_order.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// Every path split once into views of its components, all in one list.
struct Split {
  std::vector<QStringView> parts;
  std::vector<size_t> begin;  // file i's components: parts[begin[i] .. begin[i + 1])

  explicit Split(const QList<File>& files) {
    begin.reserve(size_t(files.size()) + 1);
    for (const File& file : files) {
      begin.push_back(parts.size());
      qsizetype start = 0;
      const QStringView path(file.Path);
      // The loop goes one step past the last character, so the end of the path closes a component
      // as a slash does: "/src/a/" gives "src" and "a".
      for (qsizetype at = 0; at <= path.size(); ++at)
        if (at == path.size() || path[at] == u'/') {
          if (at > start) parts.push_back(path.sliced(start, at - start));
          start = at + 1;
        }
    }
    // The closing entry lets count() subtract for the last file too: "a/b" and "c" give begin = 0,
    // 2, 3.
    begin.push_back(parts.size());
  }
  size_t count(size_t file) const { return begin[file + 1] - begin[file]; }
  QStringView at(size_t file, size_t k) const { return parts[begin[file] + k]; }
};

// The first `count` components of a file joined by "/"; its own path when that is the same text.
QString idOf(const File& file, const Split& split, size_t index, size_t count) {
  qsizetype length = 0;
  for (size_t k = 0; k < count; ++k) length += split.at(index, k).size() + (k ? 1 : 0);
  // With all components counted, an equal length means no slash was dropped, so the file's own
  // string can be shared.
  if (count == split.count(index) && length == file.Path.size()) return file.Path;
  QString id;
  id.reserve(length);
  for (size_t k = 0; k < count; ++k) {
    if (k) id += u'/';
    id += split.at(index, k);
  }
  return id;
}

class Builder {
 public:
  Builder(const QList<File>& files) : files_(files), split_(files) {}

  FlatTree run(size_t depth) {
    std::vector<size_t> all(size_t(files_.size()));
    std::iota(all.begin(), all.end(), size_t(0));
    tree_.topCount = level(all, depth, -1);
    // The tree is moved out, so a Builder serves for one run.
    return std::move(tree_);
  }

 private:
  // Appends the nodes of one level side by side, then the levels below each
  // folder; returns how many nodes the level has.
  int level(const std::vector<size_t>& members, size_t depth, int parent) {
    QHash<QStringView, int> index;
    std::vector<QStringView> keys;
    std::vector<std::vector<size_t>> groups;
    for (const size_t m : members) {
      if (split_.count(m) <= depth) continue;
      const QStringView key = split_.at(m, depth);
      auto hit = index.find(key);
      if (hit == index.end()) {
        hit = index.insert(key, int(keys.size()));
        keys.push_back(key);
        groups.emplace_back();
      }
      groups[size_t(*hit)].push_back(m);
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return compareCodePoints(keys[size_t(a)], keys[size_t(b)]) < 0; });

    const int first = int(tree_.nodes.size());
    for (int row = 0; row < int(order.size()); ++row) {
      const size_t lead = groups[size_t(order[size_t(row)])].front();
      FlatNode node;
      node.id = idOf(files_[qsizetype(lead)], split_, lead, depth + 1);
      node.name = keys[size_t(order[size_t(row)])].toString();
      node.parent = parent;
      node.row = row;
      if (split_.count(lead) == depth + 1) node.file = qsizetype(lead);
      tree_.nodes.push_back(std::move(node));
    }
    for (int row = 0; row < int(order.size()); ++row) {
      const int at = first + row;
      if (tree_.nodes[size_t(at)].file >= 0) continue;
      const std::vector<size_t>& group = groups[size_t(order[size_t(row)])];
      // The level below starts at the current end of the list, so this is read before the
      // recursive call. The call may also move the list's storage, hence the fresh indexing
      // afterwards. For "a/x" and "b", a is node 0, b is 1 and x is 2, so a gets first = 2 and
      // count = 1.
      const int children = int(tree_.nodes.size());
      const int count = level(group, depth + 1, at);
      tree_.nodes[size_t(at)].first = children;
      tree_.nodes[size_t(at)].count = count;
    }
    return int(order.size());
  }

  const QList<File>& files_;
  const Split split_;
  FlatTree tree_;
};

// `files` must be the list the flat tree was built from, since leaves are looked up by index.
QList<TreeNode> nested(const QList<File>& files, const FlatTree& tree, int first, int count) {
  QList<TreeNode> nodes;
  nodes.reserve(count);
  for (int k = first; k < first + count; ++k) {
    const FlatNode& flat = tree.nodes[size_t(k)];
    TreeNode node{flat.id, flat.name, std::nullopt, std::nullopt};
    if (flat.file >= 0)
      node.file = files[flat.file];
    else
      node.children = nested(files, tree, flat.first, flat.count);
    nodes << std::move(node);
  }
  return nodes;
}

}  // namespace

FlatTree flatTree(const QList<File>& files, int depth) { return Builder(files).run(size_t(std::max(depth, 0))); }

QList<TreeNode> TreeNode::build(const QList<File>& files, int depth) {
  const FlatTree tree = flatTree(files, depth);
  return nested(files, tree, 0, tree.topCount);
}
