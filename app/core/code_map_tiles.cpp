/*
 * Builds a weighted folder tree from a flat file list and places it in a rectangle as nested
 * tiles. The TileTree constructor first weighs and scores the files, since colours need the
 * highest score, then creates the nodes, and last lays out each node's children as one sorted run
 * of `order_` with running sums in `tail_`. Placer only reads these arrays: it walks down from
 * node 0, merges small entries and recurses into folders with enough room. Nodes refer to each
 * other by index, so growing `nodes_` breaks no link.
 */
#include "core/code_map_tiles.h"

#include "core/presentation.h"
#include "core/text_order.h"
#include "core/treemap.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace {

// The name is a view into the path of the file that created the node, so a key is valid only while
// the file list lives; the map using it is local to the constructor.
struct ChildKey {
  qsizetype parent;
  QStringView name;
  bool operator==(const ChildKey& other) const { return parent == other.parent && name == other.name; }
};

size_t qHash(const ChildKey& key, size_t seed = 0) { return qHashMulti(seed, key.parent, key.name); }

// Null both without an index and for a path it has no stats for. The pointer leads into the index,
// so it must not outlive it.
const Stats* statsOf(const Index* index, const QString& path) {
  if (!index) return nullptr;
  const auto hit = index->stats.constFind(path);
  return hit == index->stats.constEnd() ? nullptr : &*hit;
}

// At least 1 in every mode, so an empty file still gets an area and no sum of weights is zero.
double weightOf(const File& file, int size, const Stats* stats) {
  switch (size) {
    case 1:
      return std::max<double>(1, file.Size);
    case 2:
      return stats ? std::max<double>(1, stats->count()) : 1;
    default:
      return std::max<double>(1, file.Lines);
  }
}

double scoreOf(int tint, const Stats* stats, qint64 nowMs) {
  switch (tint) {
    case 0:
      return stats ? stats->count() : 0;
    case 1: {
      if (!stats || stats->commits.isEmpty()) return 1;
      // Age in days, from seconds scaled to milliseconds; a date in the future counts by its
      // distance. The score halves after the first year: 0 days give 1, 365 days 0.5, 1095 days
      // 0.25.
      const double age = std::abs(double(nowMs) - double(stats->commits.first()->Date) * 1000.0) / 86400000.0;
      return 365.0 / (age + 365.0);
    }
    case 2:
      return stats ? stats->churn() : 0;
    case 3:
      return stats ? stats->people.size() : 0;
    default:
      return 0;
  }
}

QColor fileColor(int tint, const File& file, const Index* index, double score, double maximum) {
  if (tint == 4) {
    const QByteArray bytes = file.language().toUtf8();
    // The byte sum gives a language the same colour in every run: "C" is 67, and 67 % 8 picks
    // entry 3. The palette needs at least 8 entries.
    unsigned sum = 0;
    for (const char b : bytes) sum += static_cast<unsigned char>(b);
    return palette()[sum % 8];
  }
  if (tint == 5) {
    if (index) {
      const auto hit = index->ownership.constFind(file.Path);
      if (hit != index->ownership.constEnd()) return ownerColor(hit->lead());
    }
    return ownerColor(std::nullopt);
  }
  // The root spreads out the low scores: 25 of a maximum of 100 lands at 0.5 on the scale, not
  // 0.25. The caller keeps the maximum above zero.
  return scoreColor(std::sqrt(score / maximum));
}

struct Member {
  const File* file;
  double weight;
  double score;
};

}  // namespace

QString TileSettings::key() const {
  return revision + u':' + QString::number(size) + u':' + QString::number(tint) + u':' + prefix;
}

QColor scoreColor(double s) { return QColor::fromHsvF(0.61 + 0.14 * s, 0.55 + 0.17 * s, 0.44 + 0.49 * s); }

TileTree::TileTree(const QList<File>& files, const Index* index, const TileSettings& settings,
                   const QDateTime& now) {
  const qint64 nowMs = now.toMSecsSinceEpoch();
  std::vector<Member> members;
  members.reserve(size_t(files.size()));
  double maximum = 1;
  for (const File& file : files) {
    if (!file.Path.startsWith(settings.prefix)) continue;
    const Stats* stats = statsOf(index, file.Path);
    const double score = scoreOf(settings.tint, stats, nowMs);
    // The first file replaces the initial 1, so the maximum can fall below it: recency scores of
    // 0.25 and 0.5 are scaled against 0.5.
    maximum = members.empty() ? score : std::max(maximum, score);
    members.push_back(Member{&file, weightOf(file, settings.size, stats), score});
  }
  // Files that will get no tile still count towards the scale.
  maximum = std::max(maximum, 0.01);

  // Group every file under each of its folders, each group created by the
  // first file that reaches it: that file decides whether it is a folder.
  nodes_.push_back(Node{{}, {}, 0, true, {}, 0, 0});
  // Runs parallel to `nodes_`: the parent's index for each node, -1 for the root.
  std::vector<qsizetype> parent{-1};
  QHash<ChildKey, qsizetype> child;
  child.reserve(qsizetype(members.size()) * 2);
  const qsizetype cut = settings.prefix.size();
  nodes_.reserve(members.size() + members.size() / 4 + 1);
  parent.reserve(nodes_.capacity());
  // Listings come sorted, so a file mostly shares its leading folders with
  // the files before it: those are taken from `chain` without hashing.
  std::vector<std::pair<QStringView, qsizetype>> chain;  // the last folders seen, each under the one before
  // One pass per path component, adding the file's weight to each node on the way. After "a/b/x"
  // the chain is a, b; "a/c" then takes a from the chain, looks up c by hash and leaves the chain
  // alone, so "a/b/y" can still reuse both folders.
  for (const Member& m : members) {
    const QString& path = m.file->Path;
    qsizetype at = 0;
    qsizetype start = cut;
    size_t depth = 0;
    bool shared = true;
    nodes_[0].weight += m.weight;
    for (;;) {
      const qsizetype slash = path.indexOf(u'/', start);
      const qsizetype end = slash < 0 ? path.size() : slash;
      const QStringView name = QStringView(path).mid(start, end - start);
      shared = shared && slash >= 0 && depth < chain.size() && chain[depth].first == name;
      if (shared) {
        at = chain[depth].second;
      } else {
        auto hit = child.constFind(ChildKey{at, name});
        if (hit == child.constEnd()) {
          Node node;
          node.name = name.toString();
          // Cut from the whole path, so it keeps the prefix: below "src/", the file "src/ui/a.cpp"
          // creates a node named "ui" with the path "src/ui".
          node.path = slash < 0 ? path : path.left(end);
          node.folder = slash >= 0;
          if (!node.folder) node.color = fileColor(settings.tint, *m.file, index, m.score, maximum);
          hit = child.insert(ChildKey{at, name}, qsizetype(nodes_.size()));
          nodes_.push_back(std::move(node));
          parent.push_back(at);
        }
        at = *hit;
        if (slash >= 0) {
          // Folders from this depth down belonged to another branch and must go before the new one
          // is added.
          chain.resize(depth);
          chain.emplace_back(name, at);
        }
      }
      nodes_[size_t(at)].weight += m.weight;
      if (slash < 0) break;
      ++depth;
      start = slash + 1;
    }
  }

  // Children of each node side by side, in creation order, then sorted.
  for (size_t i = 1; i < nodes_.size(); ++i) ++nodes_[size_t(parent[i])].count;
  // Running sums of the counts give each node its own range. For "a/x" and "b" the nodes are root,
  // a, x, b with counts 2, 1, 0, 0, so the ranges start at 0, 2, 3, 3 and `order_` begins as 1, 3,
  // 2.
  qsizetype offset = 0;
  for (Node& node : nodes_) {
    node.first = offset;
    offset += node.count;
  }
  order_.resize(size_t(offset));
  // The next free slot of each node, kept apart because `first` must stay at the start of the
  // range.
  std::vector<qsizetype> fill(nodes_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) fill[i] = nodes_[i].first;
  for (size_t i = 1; i < nodes_.size(); ++i) order_[size_t(fill[size_t(parent[i])]++)] = qsizetype(i);

  tail_.resize(order_.size());
  for (const Node& node : nodes_) {
    const auto begin = order_.begin() + node.first;
    // Siblings never share a name, so the tie-break leaves no equal pair and the order doesn't
    // depend on the listing.
    std::sort(begin, begin + node.count, [this](qsizetype a, qsizetype b) {
      const Node& x = nodes_[size_t(a)];
      const Node& y = nodes_[size_t(b)];
      if (x.weight != y.weight) return x.weight > y.weight;
      return compareCodePoints(x.name, y.name) < 0;
    });
    // Summed from the back: weights 5, 3, 1 give 9, 4, 1. The first entry is the total of the
    // level, and a later one is the weight of a merged tail.
    double sum = 0;
    for (qsizetype k = node.first + node.count - 1; k >= node.first; --k)
      tail_[size_t(k)] = sum += nodes_[size_t(order_[size_t(k)])].weight;
  }
}

namespace {

struct Placer {
  const std::vector<TileTree::Node>& nodes;
  const std::vector<qsizetype>& order;
  const std::vector<double>& tail;
  QList<Tile>& out;

  void level(const TileTree::Node& node, int depth, const QRectF& r) const {
    // Written as negations so that a NaN side is turned away too. An area above 1 also keeps the
    // division below sound.
    if (!(r.width() > 1) || !(r.height() > 1) || node.count == 0) return;
    const auto begin = order.begin() + node.first;
    const auto end = begin + node.count;
    // The weight that would get 24 square points: a level weighing 1000 in 100 by 48 points has a
    // threshold of 1000 * 24 / 4800 = 5.
    const double threshold = tail[size_t(node.first)] * 24.0 / (r.width() * r.height());
    // Children are sorted by weight, so the small ones form the tail.
    const auto small = std::partition_point(
        begin, end, [&](qsizetype i) { return !(nodes[size_t(i)].weight < threshold); });
    // Merging needs at least two small entries; a lone one would only swap its name for "+ 1 more"
    // at the same size.
    const qsizetype kept = end - small >= 2 ? small - begin : node.count;
    const bool merging = kept < node.count;

    QList<double> weights;
    weights.reserve(kept + 1);
    for (auto it = begin; it != begin + kept; ++it) weights.append(nodes[size_t(*it)].weight);
    if (merging) weights.append(tail[size_t(node.first + kept)]);
    const QList<QRectF> rects = squarify(weights, r);

    for (qsizetype e = 0; e < rects.size(); ++e) {
      const QRectF& box = rects[e];
      // The inset takes 2.8 off each side, so a box above 3 keeps a positive size.
      if (!(box.width() > 3) || !(box.height() > 3)) continue;
      const QRectF inset = box.adjusted(1.4, 1.4, -1.4, -1.4);
      if (e == kept) {
        out.append(Tile{inset, QCoreApplication::translate("CodeMap", "+ %1 more").arg(node.count - kept), {},
                        weights[e], false, {}});
        continue;
      }
      const TileTree::Node& entry = nodes[size_t(begin[e])];
      out.append(Tile{inset, entry.name, entry.path, entry.weight, entry.folder, entry.color});
      // Appending the folder before going down puts it under its children when drawn. The children
      // start 3 points in and 23 down, with 3 left free at the right and bottom; the size limits
      // leave them more than 59 by 24 points.
      if (entry.folder && depth < 5 && inset.height() > 50 && inset.width() > 65)
        level(entry, depth + 1, QRectF(inset.x() + 3, inset.y() + 23, inset.width() - 6, inset.height() - 26));
    }
  }
};

}  // namespace

QList<Tile> layOutTiles(const TileTree& tree, const QRectF& rect) {
  QList<Tile> out;
  // Only a default-constructed tree has no nodes; a built one holds at least the root.
  if (tree.nodes_.empty()) return out;
  Placer{tree.nodes_, tree.order_, tree.tail_, out}.level(tree.nodes_[0], 0, rect);
  return out;
}

QList<Tile> layOutTiles(const QList<File>& files, const Index* index, const TileSettings& settings,
                        const QRectF& rect, const QDateTime& now) {
  return layOutTiles(TileTree(files, index, settings, now), rect);
}
