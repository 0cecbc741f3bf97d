/*
 * Checks tile animation as plain numbers, without a window or a clock. restingFrames turns a
 * layout into starting frames, and framesBetween mixes those with a new tile list at progress t.
 * Its result can serve as the start of the next change. Tiles are matched by path: a shared one
 * moves, a new one grows and fades in, a missing one shrinks and fades out.
 */
#include "core/tile_motion.h"

#include <gtest/gtest.h>

namespace {

Tile tile(const QString& path, const QRectF& rect, const QColor& color = Qt::blue) {
  return Tile{rect, path, path, 1, false, color};
}

// Returns null when no frame has the path. The pointer is into the caller's list, which must
// outlive it.
const TileFrame* find(const QList<TileFrame>& frames, const QString& path) {
  for (const TileFrame& f : frames)
    if (f.tile.path == path) return &f;
  return nullptr;
}

TEST(TileMotion, MovesEntersAndLeaves) {
  const QList<TileFrame> from = restingFrames({tile("stay", {0, 0, 100, 100}, Qt::black), tile("old", {100, 0, 50, 50})});
  const QList<Tile> to{tile("stay", {0, 0, 200, 50}, Qt::white), tile("new", {0, 50, 200, 50})};
  struct Case {
    double t;
    QRectF stay;
    double newScale, newOpacity;
    double oldScale, oldOpacity;
    bool oldDrawn;
  };
  // Halfway, the width of stay goes from 100 to 150 and its height from 100 to 75, while new goes
  // from 0.6 to 0.8. At 1 the old tile is dropped, so its zeros are not read.
  const QList<Case> cases{
      {0, {0, 0, 100, 100}, 0.6, 0, 1, 1, true},
      {0.5, {0, 0, 150, 75}, 0.8, 0.5, 0.91, 0.5, true},
      {1, {0, 0, 200, 50}, 1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    const QList<TileFrame> frames = framesBetween(from, to, c.t);
    ASSERT_EQ(frames.size(), c.oldDrawn ? 3 : 2) << c.t;
    EXPECT_EQ(frames[0].tile.path, "stay");
    EXPECT_EQ(frames[1].tile.path, "new");
    EXPECT_EQ(frames[0].tile.rect, c.stay) << c.t;
    EXPECT_DOUBLE_EQ(frames[1].scale, c.newScale) << c.t;
    EXPECT_DOUBLE_EQ(frames[1].opacity, c.newOpacity) << c.t;
    if (c.oldDrawn) {
      const TileFrame* old = find(frames, "old");
      ASSERT_TRUE(old);
      EXPECT_DOUBLE_EQ(old->scale, c.oldScale) << c.t;
      EXPECT_DOUBLE_EQ(old->opacity, c.oldOpacity) << c.t;
      // Shrinking keeps the centre.
      EXPECT_EQ(old->drawn().center(), QRectF(100, 0, 50, 50).center());
    }
  }
  EXPECT_EQ(framesBetween(from, to, 0.5)[0].tile.color, QColor::fromRgbF(0.5f, 0.5f, 0.5f));
}

TEST(TileMotion, AChangeMidwayStartsFromWhatIsDrawn) {
  const QList<TileFrame> first = restingFrames({tile("a", {0, 0, 100, 100})});
  const QList<TileFrame> midway = framesBetween(first, {tile("a", {0, 0, 200, 100}), tile("b", {0, 100, 10, 10})}, 0.5);
  // The next change goes on from a at 150 wide and b half grown.
  const QList<TileFrame> next = framesBetween(midway, {tile("a", {0, 0, 50, 100}), tile("b", {0, 100, 10, 10})}, 0.5);
  ASSERT_EQ(next.size(), 2);
  EXPECT_EQ(next[0].tile.rect, QRectF(0, 0, 100, 100));
  // b had reached 0.8 and 0.5, and half of the way left to 1 gives 0.9 and 0.75. Starting afresh
  // would give 0.8 and 0.5 again.
  EXPECT_DOUBLE_EQ(next[1].scale, 0.9);
  EXPECT_DOUBLE_EQ(next[1].opacity, 0.75);
}

TEST(TileMotion, EaseInOut) {
  struct Case {
    double t, eased;
  };
  // Progress outside 0 to 1 is clamped. 0.129 and 0.871 add up to 1, as the curve is symmetric.
  for (const Case& c : QList<Case>{{-1, 0}, {0, 0}, {0.5, 0.5}, {1, 1}, {2, 1}, {0.25, 0.129}, {0.75, 0.871}})
    EXPECT_NEAR(easeInOut(c.t), c.eased, 2e-3) << c.t;
}

}  // namespace
