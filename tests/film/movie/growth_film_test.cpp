// The growth film's slicing tree and the frames it lays out.

#include "film_app.h"

#include "core/error.h"
#include "film/growth_film.h"
#include "film/growth_partition.h"

#include <QDateTime>

namespace {

using Pairs = QList<std::pair<QString, qint64>>;

// A plan of a single path is a leaf, with nothing to cut, so the rectangle handed in is ignored.
// The weight 1 and the unit square are placeholders, as the real weights and rectangle arrive at
// layout.
GrowthPartition leafOf(const QString& key, const QRectF&) {
  return GrowthPartition::plan({{key, 1}}, QRectF(0, 0, 1, 1), false);
}

// Every leaf's rectangle when `tree` is laid out with `weights` in `rect`.
QHash<QString, QRectF> placed(const GrowthPartition& tree, const GrowthPartition::Weights& weights,
                              const QRectF& rect) {
  // Layout works in two steps: it first sums the weights, then the returned placer hands
  // rectangles to the callback. The callback writes into this local hash by reference, so the
  // placer has to run before the function returns.
  QHash<QString, QRectF> result;
  const auto [total, placer] = tree.layout(weights, [&](const QString& path, const QRectF& r) { result[path] = r; });
  // A total of 0 means that no path of the tree has weight, so there is nothing to place and the
  // hash stays empty.
  if (total > 0) placer(rect);
  return result;
}

const QDateTime day = QDateTime::fromSecsSinceEpoch(1782000000, Qt::UTC);

}  // namespace

// The list is cut where the running weight comes nearest to half, and the two parts share the
// longer side by weight. A square is cut along x.
TEST(GrowthPartition, CutsAtTheWeightedMedian) {
  struct Case {
    Pairs pairs;
    QRectF rect;
    bool alongX;
    QRectF first;
  };
  // Case by case: a has 1 of 4 and gets 25 of 100. Four equal weights are cut two and two along x,
  // then the 50 by 100 half is cut along y. With 5 of 8, a stands alone and gets 50 of 80. A tall
  // rectangle is cut along y first.
  const Case cases[] = {
      {{{"a", 1}, {"b", 3}}, QRectF(0, 0, 100, 50), true, QRectF(0, 0, 25, 50)},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}, QRectF(0, 0, 100, 100), true, QRectF(0, 0, 50, 50)},
      {{{"a", 5}, {"b", 1}, {"c", 1}, {"d", 1}}, QRectF(0, 0, 80, 80), true, QRectF(0, 0, 50, 80)},
      {{{"a", 1}, {"b", 1}}, QRectF(0, 0, 50, 100), false, QRectF(0, 0, 50, 50)},
  };
  for (const Case& c : cases) {
    const GrowthPartition tree = GrowthPartition::divide(c.pairs, c.rect, leafOf);
    ASSERT_FALSE(tree.isLeaf());
    EXPECT_EQ(tree.alongX(), c.alongX);
    GrowthPartition::Weights weights;
    for (const auto& [key, weight] : c.pairs) weights.insert(key, weight);
    EXPECT_EQ(placed(tree, weights, c.rect).value("a"), c.first);
  }
}

TEST(GrowthPartition, GroupsTopDirectoriesInCodePointOrderRemainderFirst) {
  const GrowthPartition::Weights weights = {{"src/app/main.c", 4}, {"src/x.c", 4}, {"README.md", 2}, {"", 2}};
  const GrowthPartition tree = GrowthPartition::plan(weights, QRectF(0, 0, 120, 100), true);
  // Groups "" (README.md and the remainder, 4) and src (8): "" takes the left third.
  ASSERT_FALSE(tree.isLeaf());
  // Each group is 100 high and narrower than that, 40 and 80 wide, so both are cut along y into
  // equal halves. The remainder's empty path sorts before README.md, and src/app before src/x.c,
  // which puts those at y 0.
  EXPECT_TRUE(tree.alongX());
  const auto rects = placed(tree, weights, QRectF(0, 0, 120, 100));
  EXPECT_EQ(rects.value(""), QRectF(0, 0, 40, 50));
  EXPECT_EQ(rects.value("README.md"), QRectF(0, 50, 40, 50));
  EXPECT_EQ(rects.value("src/app/main.c"), QRectF(40, 0, 80, 50));
  EXPECT_EQ(rects.value("src/x.c"), QRectF(40, 50, 80, 50));
}

// The tree is planned from one set of weights and laid out with another. A path missing from the
// second set counts as 0 and is not reported, so its sibling takes the room without a new plan.
TEST(GrowthPartition, AbsentPathLeavesItsSiblingTheWholeRectangle) {
  const GrowthPartition::Weights most = {{"a/1", 3}, {"a/2", 1}};
  const GrowthPartition tree = GrowthPartition::plan(most, QRectF(0, 0, 100, 100), true);
  const auto rects = placed(tree, {{"a/2", 1}}, QRectF(0, 0, 100, 100));
  EXPECT_EQ(rects.size(), 1);
  EXPECT_EQ(rects.value("a/2"), QRectF(0, 0, 100, 100));
  EXPECT_TRUE(placed(tree, {}, QRectF(0, 0, 100, 100)).isEmpty());
}

TEST(GrowthFilm, ScalesEachFrameByTheRootOfItsShareOfTheLargest) {
  FilmOptions options;
  options.growth = true;
  options.end = 2;
  // Positions 0, 1, 2: one file of 100 lines, then also 300 more, then nothing.
  const auto frames = [&](int position) {
    // Position 2 keeps this list empty, so the film also has to cope with a sample that has no
    // weight at all.
    QList<File> files;
    if (position == 0) files = {file("src/a", 100)};
    if (position == 1) files = {file("src/a", 100), file("src/b", 300)};
    return FilmFrame(files, day, position, options);
  };
  const GrowthFilm film(options, frames);
  ASSERT_EQ(film.frames.size(), 3);
  EXPECT_EQ(film.lines, (QList<qint64>{100, 400, 0}));
  // This is 1824 by 712, so the 1 : 3 split gives widths of 456 and 1368.
  const QRectF panel(48, 184, 1920 - 96, 1080 - 368);
  // The largest sample fills the panel; its files split it 1 : 3 along x.
  EXPECT_EQ(film.frames[1].tiles[0].path, QStringLiteral("src/b"));
  // Tiles keep their order by line count, so src/b is tile 0 although src/a, first by path, has
  // the left part. An index here says nothing about the place on the canvas.
  EXPECT_EQ(film.frames[1].tiles[1].rect, QRectF(48, 184, panel.width() / 4, panel.height()));
  EXPECT_EQ(film.frames[1].tiles[0].rect, QRectF(48 + panel.width() / 4, 184, panel.width() * 3 / 4, panel.height()));
  // A quarter of the total: half of each side, from the panel's bottom-left corner.
  EXPECT_EQ(film.frames[0].tiles[0].rect, QRectF(48, 184, panel.width() / 2, panel.height() / 2));
  EXPECT_TRUE(film.frames[2].tiles.isEmpty());
}

// Without growth there is no shared tree, so the rectangles computed by the frame itself must
// survive unchanged.
TEST(GrowthFilm, CompositionFramesComeBackAsFetched) {
  FilmOptions options;
  options.end = 1;
  const FilmFrame one({file("a", 3), file("b", 1)}, day, 0, options);
  const GrowthFilm film(options, [&](int) { return one; });
  ASSERT_EQ(film.frames.size(), 2);
  EXPECT_EQ(film.frames[0].tiles[0].rect, one.tiles[0].rect);
}

TEST(GrowthFilm, StopsWhenCancelledAndPassesFrameFailuresOn) {
  FilmOptions options;
  options.growth = true;
  options.end = 5;
  Task task;
  int calls = 0;
  const auto cancelling = [&](int position) {
    // The cancelling call still returns a valid frame. The film itself has to notice the cancelled
    // task before asking for a third of the six positions, which the count of 2 confirms.
    if (++calls == 2) task.cancel();
    return FilmFrame({file("a", 1)}, day, position, options);
  };
  try {
    GrowthFilm(options, cancelling, task);
    FAIL() << "no cancellation";
  } catch (const Error& error) {
    EXPECT_TRUE(error.cancelled());
  }
  EXPECT_EQ(calls, 2);
  try {
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void.
    GrowthFilm(options, [](int) -> FilmFrame { throw Error::engine("Invalid object"); });
    FAIL() << "no failure";
  } catch (const Error& error) {
    EXPECT_EQ(error.description, QStringLiteral("Invalid object"));
  }
}
