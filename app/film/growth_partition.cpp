/*
 * Builds a binary tree of cuts from one set of weights, then replays those cuts with other
 * weights. plan() sorts the keys and divide() splits the list recursively, handing a single key to
 * the leaf function, which in grouped mode plans again inside that directory's rectangle. layout()
 * works up the finished tree, summing totals and nesting functions; rectangles appear only when
 * the outermost function is called with one. Both phases slice through cut().
 */
#include "film/growth_partition.h"

#include "core/text_order.h"

#include <algorithm>

std::pair<QRectF, QRectF> cut(const QRectF& rect, double amount, bool alongX) {
  const double side = alongX ? rect.width() : rect.height();
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires. An amount of
  // 120 on a side of 100 is held at 100, so the rest gets thickness 0, not -20.
  const double slice = std::clamp(amount, 0.0, std::max(side, 0.0));
  if (alongX)
    return {QRectF(rect.x(), rect.y(), slice, rect.height()),
            QRectF(rect.x() + slice, rect.y(), rect.width() - slice, rect.height())};
  return {QRectF(rect.x(), rect.y(), rect.width(), slice),
          QRectF(rect.x(), rect.y() + slice, rect.width(), rect.height() - slice)};
}

namespace {

using Pairs = QList<std::pair<QString, qint64>>;

Pairs sortedByKey(const QHash<QString, qint64>& weights) {
  Pairs pairs;
  pairs.reserve(weights.size());
  for (auto it = weights.begin(); it != weights.end(); ++it) pairs.append({it.key(), it.value()});
  // QHash iterates in no fixed order; sorting makes equal weights give the same tree every time.
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return compareCodePoints(a.first, b.first) < 0; });
  return pairs;
}

// The top directory of a path: the first piece of its folder; "" at the top.
QString topDirectory(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return {};
  // Skipping empty parts ignores a leading slash: "/src/a.cpp" and "src/a.cpp" both give "src".
  const QStringList pieces = path.left(slash).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return pieces.isEmpty() ? QString() : pieces.first();
}

}  // namespace

GrowthPartition GrowthPartition::plan(const Weights& weights, const QRectF& rect, bool directories) {
  if (!directories) {
    return divide(sortedByKey(weights), rect, [](const QString& key, const QRectF&) {
      GrowthPartition leaf;
      leaf.path_ = key;
      return leaf;
    });
  }
  QHash<QString, Weights> groups;
  QHash<QString, qint64> totals;
  for (auto it = weights.begin(); it != weights.end(); ++it) {
    const QString group = topDirectory(it.key());
    groups[group].insert(it.key(), it.value());
    totals[group] += it.value();
  }
  // Capturing groups by reference is enough, because divide() calls the leaf function before it
  // returns and the tree does not keep it.
  return divide(sortedByKey(totals), rect, [&groups](const QString& key, const QRectF& part) {
    return plan(groups.value(key), part, false);
  });
}

GrowthPartition GrowthPartition::divide(const Pairs& pairs, const QRectF& rect, const Leaf& leaf) {
  if (pairs.size() == 1) return leaf(pairs.first().first, rect);
  qint64 total = 0;
  for (const auto& pair : pairs) total += pair.second;
  qint64 taken = 0;
  qsizetype k = 0;
  // Takes another pair only while that brings the first part nearer to half the total. Weights 1,
  // 1, 1, 1 split after two (1 + 2 < 4, but 1 + 4 is not), and 5, 3, 2 split after the 5. With two
  // or more positive weights neither part is empty, so the recursion ends.
  while (k < pairs.size() - 1 && (taken == 0 || pairs[k].second + 2 * taken < total)) {
    taken += pairs[k].second;
    ++k;
  }
  // Cutting across the longer side keeps pieces from getting thin; a square is cut along x.
  const bool alongX = rect.width() >= rect.height();
  const double side = alongX ? rect.width() : rect.height();
  const auto [slice, rest] = cut(rect, side * double(taken) / double(total), alongX);
  GrowthPartition split;
  split.alongX_ = alongX;
  split.first_ = std::make_shared<const GrowthPartition>(divide(pairs.mid(0, k), slice, leaf));
  split.second_ = std::make_shared<const GrowthPartition>(divide(pairs.mid(k), rest, leaf));
  return split;
}

std::pair<qint64, GrowthPartition::Placer> GrowthPartition::layout(const Weights& weights,
                                                                   const Place& place) const {
  if (isLeaf()) {
    const qint64 total = weights.value(path_, 0);
    // Copied so that the returned function does not refer back to the tree.
    const QString path = path_;
    return {total, [path, place](const QRectF& rect) { place(path, rect); }};
  }
  auto [ta, fa] = first_->layout(weights, place);
  auto [tb, fb] = second_->layout(weights, place);
  // A side without weight in this frame vanishes and its sibling gets the whole rectangle. Past
  // both tests the sum below is positive.
  if (ta <= 0) return {tb, fb};
  if (tb <= 0) return {ta, fa};
  const bool alongX = alongX_;
  // The direction comes from the plan, the share from this frame: totals 30 and 10 cut a width of
  // 200 into 150 and 50.
  const double share = double(ta) / double(ta + tb);
  return {ta + tb, [alongX, share, fa, fb](const QRectF& rect) {
            const double side = alongX ? rect.width() : rect.height();
            const auto [slice, rest] = cut(rect, side * share, alongX);
            fa(slice);
            fb(rest);
          }};
}
