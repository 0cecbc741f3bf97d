#include "core/tree_node.h"

#include "core/text_order.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Entry {
  const File* file;
  QList<QStringView> parts;
};

struct CodePointLess {
  bool operator()(QStringView a, QStringView b) const { return compareCodePoints(a, b) < 0; }
};

QList<QStringView> componentsOf(const QString& path) {
  QList<QStringView> parts;
  for (QStringView part : QStringView(path).split(u'/', Qt::SkipEmptyParts)) parts << part;
  return parts;
}

QString joined(const QList<QStringView>& parts, int count) {
  QString id;
  for (int k = 0; k < count; ++k) {
    if (k) id += u'/';
    id += parts[k];
  }
  return id;
}

// Splits every path once; each level then only regroups the entries.
QList<TreeNode> level(const std::vector<const Entry*>& entries, int depth) {
  std::map<QStringView, std::vector<const Entry*>, CodePointLess> groups;
  for (const Entry* entry : entries)
    if (entry->parts.size() > depth) groups[entry->parts[depth]].push_back(entry);
  QList<TreeNode> nodes;
  nodes.reserve(qsizetype(groups.size()));
  for (const auto& [key, group] : groups) {
    const Entry& first = *group.front();
    TreeNode node{joined(first.parts, depth + 1), key.toString(), std::nullopt, std::nullopt};
    if (first.parts.size() == depth + 1)
      node.file = *first.file;
    else
      node.children = level(group, depth + 1);
    nodes << std::move(node);
  }
  return nodes;
}

}  // namespace

QList<TreeNode> TreeNode::build(const QList<File>& files, int depth) {
  std::vector<Entry> entries;
  entries.reserve(size_t(files.size()));
  for (const File& file : files) entries.push_back({&file, componentsOf(file.Path)});
  std::vector<const Entry*> all;
  all.reserve(entries.size());
  for (const Entry& entry : entries) all.push_back(&entry);
  return level(all, std::max(depth, 0));
}
