/*
 * Places rectangles and points by arithmetic alone. squarify() scales the weights to areas that
 * fill the rectangle, then repeatedly packs a strip along the shorter free side and cuts it off.
 */
#include "core/treemap.h"

#include <algorithm>
#include <limits>

QList<QRectF> squarify(const QList<double>& weights, const QRectF& rect) {
  // QRectF::isEmpty would let a NaN side through; this comparison does not.
  if (weights.isEmpty() || !(rect.width() > 0) || !(rect.height() > 0)) return {};

  double sum = 0;
  for (const double w : weights) sum += w;
  const double unit = rect.width() * rect.height() / sum;
  QList<double> areas;
  areas.reserve(weights.size());
  for (const double w : weights) areas.append(unit * w);

  QList<QRectF> result;
  result.reserve(areas.size());
  double x = rect.x(), y = rect.y(), width = rect.width(), height = rect.height();
  const qsizetype n = areas.size();
  qsizetype start = 0;
  while (start < n) {
    const double side = height < width ? height : width;
    const double side2 = side * side;
    double rowSum = 0;
    double worst = std::numeric_limits<double>::infinity();
    qsizetype end = start;
    // The strip grows until its worst aspect ratio would rise. In a 6 by 4 rectangle, areas 6, 6,
    // 4 give ratios 2.67, 1.5, then 4, so the strip takes two tiles and is 3 thick. The first tile
    // is accepted without a comparison, so each pass moves forward.
    for (qsizetype j = start; j < n; ++j) {
      const double s = rowSum + areas[j];
      const double k = s * s / side2;
      const double low = areas[start] / k;
      const double high = k / areas[j];
      const double ratio = low <= high ? high : low;
      if (j > start && worst < ratio) break;
      rowSum = s;
      worst = ratio;
      end = j + 1;
    }

    const double thickness = rowSum / side;
    const bool tall = height > width;
    double offset = 0;
    for (qsizetype i = start; i < end; ++i) {
      const double length = areas[i] / thickness;
      result.append(tall ? QRectF(x + offset, y, length, thickness) : QRectF(x, y + offset, thickness, length));
      offset += length;
    }
    // A strip at least as thick as what is left leaves nothing behind.
    if (tall) {
      const double cut = std::clamp(thickness, 0.0, height);
      y += cut;
      height -= cut;
    } else {
      const double cut = std::clamp(thickness, 0.0, width);
      x += cut;
      width -= cut;
    }
    start = end;
  }
  return result;
}

QPointF peerPosition(int index, int count, QSizeF size) {
  const double x = size.width() * (index % 2 == 1 ? 0.83 : 0.17);
  // Of 5 nodes, the even column has 3 and the odd one 2, so node 3 sits at 0.75 of the height. The
  // minimum of 1 avoids a division by zero.
  const int column = std::max(1, (count + 1 - index % 2) / 2);
  const double y = size.height() * (index / 2 + 0.5) / column;
  return {x, y};
}
