#pragma once
// GrowthPartition: the one slicing tree of a growth film. Planned once from
// the largest weight each path reaches, grouping the files of one top-level
// directory together and cutting at weighted medians; every frame is then
// laid out by the same cuts, only the proportions following that frame's
// weights, so each file keeps its place for the whole movie.

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class GrowthPartition {
 public:
  using Weights = QHash<QString, qint64>;
  using Place = std::function<void(const QString& path, const QRectF& rect)>;
  using Placer = std::function<void(const QRectF& rect)>;
  using Leaf = std::function<GrowthPartition(const QString& key, const QRectF& rect)>;

  // Every weight positive. `directories`: group by top directory first.
  static GrowthPartition plan(const Weights& weights, const QRectF& rect, bool directories);
  // Cuts `rect` for the non-empty `pairs`, in their order, at weighted medians.
  static GrowthPartition divide(const QList<std::pair<QString, qint64>>& pairs, const QRectF& rect,
                                const Leaf& leaf);

  // The tree's total under `weights` (missing paths weigh 0) and the function
  // that calls `place` for every path of positive weight within a rectangle.
  std::pair<qint64, Placer> layout(const Weights& weights, const Place& place) const;

  bool isLeaf() const { return !first_; }
  const QString& path() const { return path_; }
  bool alongX() const { return alongX_; }
  const GrowthPartition& first() const { return *first_; }
  const GrowthPartition& second() const { return *second_; }

 private:
  QString path_;
  bool alongX_ = false;
  std::shared_ptr<const GrowthPartition> first_;
  std::shared_ptr<const GrowthPartition> second_;
};

// The slice of `rect` at its left edge (alongX) or bottom edge, `amount` thick,
// and the rest; a slice at least as thick as the rectangle leaves nothing.
std::pair<QRectF, QRectF> cut(const QRectF& rect, double amount, bool alongX);
