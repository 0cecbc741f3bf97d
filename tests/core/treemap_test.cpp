/*
 * Pins two layout functions to exact coordinates. squarify divides a rectangle among weights in
 * the order given, each getting its share of the area, and begins a new row when another weight
 * would worsen the worst side ratio. peerPosition places numbered items in two columns by turns.
 * Small hand-worked layouts fix the rules, and a run of 400 weights checks that areas and bounds
 * hold at size.
 */
#include "core/treemap.h"

#include <QList>
#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every comparison with NaN is false, so a size check written as "zero or less" would let it
// through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::string show(const QRectF& r) {
  return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
         std::to_string(r.height()) + ")";
}

TEST(Squarify, Layouts) {
  struct Case {
    const char* name;
    QList<double> weights;
    QRectF rect;
    QList<QRectF> expected;
  };
  // In the mixed case 24 units share 240000, so one unit is 10000. The two sixes fill a column
  // 120000 / 400 = 300 wide, then 4 and 3 a row 70000 / 300 = 233.33 high. For {3, 1}, 3 alone is
  // 30 by 10, ratio 3; adding 1 would make a 40 by 2.5 strip, ratio 16, so it starts anew.
  const QList<Case> cases{
      {"one weight fills the rectangle", {5}, {10, 20, 30, 40}, {{10, 20, 30, 40}}},
      {"square: a column first, then a row on top of the tall rest",
       {1, 1, 1, 1},
       {0, 0, 100, 100},
       {{0, 0, 50, 50}, {0, 50, 50, 50}, {50, 0, 50, 50}, {50, 50, 50, 50}}},
      {"mixed weights",
       {6, 6, 4, 3, 2, 2, 1},
       {0, 0, 600, 400},
       {{0, 0, 300, 200},
        {0, 200, 300, 200},
        {300, 0, 171.428571, 233.333333},
        {471.428571, 0, 128.571429, 233.333333},
        {300, 233.333333, 120, 166.666667},
        {420, 233.333333, 120, 166.666667},
        {540, 233.333333, 60, 166.666667}}},
      {"a ratio equal to the worst joins the row", {1, 1}, {0, 0, 100, 100}, {{0, 0, 100, 50}, {0, 50, 100, 50}}},
      {"a worse ratio starts a new row", {3, 1}, {0, 0, 40, 10}, {{0, 0, 30, 10}, {30, 0, 10, 10}}},
      {"no sorting: a larger last weight stays last",
       {2, 1, 5},
       {0, 0, 80, 10},
       {{0, 0, 20, 10}, {20, 0, 10, 10}, {30, 0, 50, 10}}},
      {"negative origin, no flip", {1, 1}, {-10, -20, 20, 10}, {{-10, -20, 10, 10}, {0, -20, 10, 10}}},
  };
  for (const Case& c : cases) {
    const QList<QRectF> got = squarify(c.weights, c.rect);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (qsizetype i = 0; i < got.size(); ++i) {
      const QRectF& g = got[i];
      const QRectF& e = c.expected[i];
      // The expected values are rounded to six decimals, so exact comparison would fail.
      const bool near = std::abs(g.x() - e.x()) < 1e-4 && std::abs(g.y() - e.y()) < 1e-4 &&
                        std::abs(g.width() - e.width()) < 1e-4 && std::abs(g.height() - e.height()) < 1e-4;
      EXPECT_TRUE(near) << c.name << " #" << i << ": " << show(g) << " want " << show(e);
    }
  }
}

TEST(Squarify, NothingToLayOut) {
  const QList<QRectF> rects{{0, 0, 0, 10},  {0, 0, 10, 0},   {0, 0, -5, 10},
                            {0, 0, 10, -5}, {0, 0, nan, 10}, {0, 0, 10, nan}};
  // A rectangle without a usable area gives an empty list, not one empty rectangle per weight.
  for (const QRectF& r : rects) EXPECT_TRUE(squarify({3, 2, 1}, r).isEmpty()) << show(r);
  EXPECT_TRUE(squarify({}, {0, 0, 10, 10}).isEmpty());
}

TEST(Squarify, CoversTheRectangleOncePerWeight) {
  QList<double> weights;
  for (int i = 400; i >= 1; --i) weights.append(i % 7 == 0 ? i : i * 0.5 + 1);
  // The halved weights between multiples of 7 are out of order, and squarify does not sort, so the
  // largest are put first here.
  std::sort(weights.begin(), weights.end(), std::greater<>());
  const QRectF rect(5, 7, 1400, 900);
  const QList<QRectF> got = squarify(weights, rect);
  ASSERT_EQ(got.size(), weights.size());
  double area = 0;
  double sum = 0;
  for (const double w : weights) sum += w;
  for (qsizetype i = 0; i < got.size(); ++i) {
    area += got[i].width() * got[i].height();
    EXPECT_NEAR(got[i].width() * got[i].height(), rect.width() * rect.height() * weights[i] / sum, 1e-6);
    EXPECT_GE(got[i].left(), rect.left() - 1e-6);
    EXPECT_LE(got[i].right(), rect.right() + 1e-6);
    EXPECT_GE(got[i].top(), rect.top() - 1e-6);
    EXPECT_LE(got[i].bottom(), rect.bottom() + 1e-6);
  }
  EXPECT_NEAR(area, rect.width() * rect.height(), 1e-3);
}

TEST(PeerPosition, TwoColumns) {
  struct Case {
    int index;
    int count;
    QSizeF size;
    QPointF expected;
  };
  // Even indexes stand at 17% of the width, odd ones at 83%. Of five items three go left, at 1/6,
  // 1/2 and 5/6 of the height, and two go right, at 1/4 and 3/4. A count of 0 still gives the
  // middle of the column.
  const QList<Case> cases{
      {0, 5, {100, 100}, {17, 16.666667}}, {1, 5, {100, 100}, {83, 25}},
      {2, 5, {100, 100}, {17, 50}},        {3, 5, {100, 100}, {83, 75}},
      {4, 5, {100, 100}, {17, 83.333333}}, {0, 1, {200, 60}, {34, 30}},
      {0, 0, {100, 100}, {17, 50}},        {1, 0, {100, 100}, {83, 50}},
      {1, 2, {100, 40}, {83, 20}},
  };
  for (const Case& c : cases) {
    const QPointF p = peerPosition(c.index, c.count, c.size);
    EXPECT_NEAR(p.x(), c.expected.x(), 1e-4) << c.index << " of " << c.count;
    EXPECT_NEAR(p.y(), c.expected.y(), 1e-4) << c.index << " of " << c.count;
  }
}

}  // namespace
