/*
 * Checks how a list of files is laid out as nested tiles in a rectangle, and how each tile gets
 * its weight and color. Small hand-made lists cover merging, grouping by folder, the sizes below
 * which tiles are left out, and the size and tint settings. The DemoTiles tests then check the
 * same layout on the demo repository, read once through the engine. The current time is a constant
 * handed to each layout, so colors that depend on age come out the same on every run.
 */
#include "core/code_map_tiles.h"
#include "core/decode.h"
#include "core/index.h"
#include "core/presentation.h"

#include "fixture.h"
#include "pinned.h"
#include "records_build.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// At namespace scope, so it is set up before the first test runs and lasts until the program ends.
const Pinned pinned("America/Los_Angeles", "en_US.UTF-8");

const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000);

QStringList names(const QList<Tile>& tiles) {
  QStringList out;
  for (const Tile& t : tiles) out << t.name;
  return out;
}

QStringList paths(const QList<Tile>& tiles) {
  QStringList out;
  for (const Tile& t : tiles) out << t.path;
  return out;
}

// Compares position and size separately. The expected values are often rounded to two decimals,
// which can be off by 0.005, so a tolerance of 0.01 accepts them.
bool near(const QRectF& a, const QRectF& b, double eps = 0.01) {
  return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps && std::abs(a.width() - b.width()) < eps &&
         std::abs(a.height() - b.height()) < eps;
}

// Size and tint choose what the weights and colors are taken from. The index may be null, which is
// enough for tests that look only at names, paths and places.
QList<Tile> tiles(const QList<File>& files, const QRectF& rect, const QString& prefix = {}, int size = 0,
                  int tint = 0, const Index* index = nullptr) {
  return layOutTiles(files, index, TileSettings{"", prefix, size, tint}, rect, now);
}

TEST(CodeMapTiles, Key) {
  EXPECT_EQ(TileSettings().key(), ":0:0:");
  // The prefix is the second setting but comes last in the key, after size and tint.
  EXPECT_EQ((TileSettings{"abc", "src/", 1, 5}).key(), "abc:1:5:src/");
}

TEST(CodeMapTiles, MergingSmallEntries) {
  struct Case {
    const char* name;
    QList<qint64> lines;
    QRectF rect;
    QStringList expected;  // tile names in order
    QRectF mergedOrLast;   // the last tile's rectangle
  };
  // The weights add up to 420, of which the twenty small ones hold 20. Their merged entry gets
  // 20/420 of the 10000 units of area, about 476, or 52.38 by 9.09; then 1.4 is taken off every
  // side.
  QList<qint64> twentyFour{100, 100, 100, 100};
  for (int i = 0; i < 20; ++i) twentyFour << 1;
  // In the last two cases the small entries hold 20 of 120, so they get 4 of the 24 units of
  // width, from 20 to 24. Less 1.4 on each side, that leaves a tile at 21.4 with a width of 1.2,
  // whether it is one file of 20 or two merged ones of 10.
  const QList<Case> cases{
      {"twenty small entries become one, placed last",
       twentyFour,
       {0, 0, 100, 100},
       {"f00", "f01", "f02", "f03", "+ 20 more"},
       QRectF(47.62, 90.91, 52.38, 9.09).adjusted(1.4, 1.4, -1.4, -1.4)},
      // The merged entry is only 0.3 wide, so it gets no tile.
      {"a merged entry too thin for a tile", {1000, 1, 1, 1}, {0, 0, 100, 100}, {"f00"}, {1.4, 1.4, 96.9, 97.2}},
      // A single small entry stays itself; here 0.1 wide, so no tile.
      {"one small entry stays unmerged", {1000, 1}, {0, 0, 100, 100}, {"f00"}, {1.4, 1.4, 97.1, 97.2}},
      {"one small entry with room for a tile", {100, 20}, {0, 0, 24, 5}, {"f00", "f01"}, {21.4, 1.4, 1.2, 2.2}},
      {"two small entries merge", {100, 10, 10}, {0, 0, 24, 5}, {"f00", "+ 2 more"}, {21.4, 1.4, 1.2, 2.2}},
  };
  for (const Case& c : cases) {
    QList<File> files;
    // Numbers padded to two digits keep the names in text order, so entries of equal weight stay
    // in the order of the list.
    for (qsizetype i = 0; i < c.lines.size(); ++i) files << file(QString("f%1").arg(i, 2, 10, QChar('0')), c.lines[i]);
    const QList<Tile> got = tiles(files, c.rect);
    EXPECT_EQ(names(got), c.expected) << c.name;
    // Stops the test on an empty result, because last() may not be called on an empty list.
    ASSERT_FALSE(got.isEmpty()) << c.name;
    EXPECT_TRUE(near(got.last().rect, c.mergedOrLast)) << c.name;
    // A merged tile stands for several files, so it has no path or color of its own and isn't a
    // folder.
    if (got.last().name.startsWith("+")) {
      EXPECT_EQ(got.last().path, "") << c.name;
      EXPECT_FALSE(got.last().folder) << c.name;
      EXPECT_FALSE(got.last().color.isValid()) << c.name;
    }
  }
  const QList<Tile> twenty = tiles([&] {
    QList<File> files;
    for (qsizetype i = 0; i < twentyFour.size(); ++i) files << file(QString("f%1").arg(i, 2, 10, QChar('0')), twentyFour[i]);
    return files;
  }(), {0, 0, 100, 100});
  // The merged weight is the sum of its parts, twenty times 1.
  EXPECT_EQ(twenty.last().weight, 20);
}

TEST(CodeMapTiles, GroupingAndOrder) {
  struct Case {
    const char* name;
    QList<File> files;
    QString prefix;
    QStringList expected;  // tile paths in drawing order
  };
  // A folder comes before its contents, and siblings go from heavy to light. Under a/, the folder
  // a/b weighs 5 + 1 = 6 and so precedes a/d with 3, while top lies outside the prefix and is
  // dropped. In the last case the sixth level, f, is the deepest tile, and what lies below it gets
  // none.
  const QList<Case> cases{
      {"nothing under the prefix", {file("a/x", 5)}, "b/", {}},
      {"a folder with one file holds it", {file("a/x", 5)}, "", {"a", "a/x"}},
      {"grouped by the component after the prefix",
       {file("a/b/c", 5), file("a/d", 3), file("a/b/e", 1), file("top", 1)},
       "a/",
       {"a/b", "a/b/c", "a/b/e", "a/d"}},
      {"equal weights in code-point order, whatever the file order",
       {file("b", 4), file("\u00e9", 4), file("Z", 4), file("a", 4)},
       "",
       {"Z", "a", "b", "\u00e9"}},
      {"folders of one name under different parents, out of order",
       {file("a/x/1", 5), file("b/x/2", 5), file("a/x/3", 5)},
       "",
       {"a", "a/x", "a/x/1", "a/x/3", "b", "b/x", "b/x/2"}},
      {"six levels at most",
       {file("a/b/c/d/e/f/g/h.txt", 5)},
       "",
       {"a", "a/b", "a/b/c", "a/b/c/d", "a/b/c/d/e", "a/b/c/d/e/f"}},
  };
  for (const Case& c : cases) {
    // A large square, so that no expected tile is missing for lack of room.
    const QList<Tile> got = tiles(c.files, {0, 0, 2000, 2000}, c.prefix);
    EXPECT_EQ(paths(got), c.expected) << c.name;
  }
  const QList<Tile> one = tiles({file("a/x", 5)}, {0, 0, 2000, 2000});
  ASSERT_EQ(one.size(), 2);
  EXPECT_TRUE(one[0].folder);
  EXPECT_FALSE(one[0].color.isValid());
  EXPECT_FALSE(one[1].folder);
  // The folder's tile is inset by 1.4. Its contents start 3 from its left edge and 23 from its
  // top, losing 6 in width and 26 in height, and the file is inset by 1.4 again. It therefore
  // starts at 5.8, 25.8 and measures 1988.4 by 1968.4.
  EXPECT_TRUE(near(one[1].rect, QRectF(1.4 + 3 + 1.4, 1.4 + 23 + 1.4, 2000 - 2.8 - 6 - 2.8, 2000 - 2.8 - 26 - 2.8)));
}

TEST(CodeMapTiles, NoRoomNoTiles) {
  const QList<File> files{file("a", 3), file("b/c", 2)};
  // The insets take 2.8 from each direction, so a side of 1 leaves nothing to draw; empty and
  // negative rectangles give no tiles either.
  for (const QRectF& r : QList<QRectF>{{0, 0, 1, 500}, {0, 0, 500, 1}, {0, 0, 0, 0}, {0, 0, -4, 50}})
    EXPECT_TRUE(tiles(files, r).isEmpty());
  // A folder below 65 × 50 is not entered.
  EXPECT_EQ(paths(tiles({file("b/c", 2)}, {0, 0, 67.8, 500})), QStringList{"b"});
  EXPECT_EQ(paths(tiles({file("b/c", 2)}, {0, 0, 500, 52.8})), QStringList{"b"});
  // After the insets the folder measures 65.1 by 50.1, just over both limits, so its file appears.
  EXPECT_EQ(paths(tiles({file("b/c", 2)}, {0, 0, 67.9, 52.9})), (QStringList{"b", "b/c"}));
}

TEST(CodeMapTiles, WeightsAndColors) {
  const qint64 day = 86400;
  Report report;
  // The last two numbers are lines and commits. A commit count of -1 and a line count of 0 both
  // weigh 1, so no file loses its tile for having nothing to count.
  report.Files = {File{"old.md", "1", 700, 7}, File{"new.ts", "2", 30, -1}, File{"quiet", "3", 0, 2}};
  // Both commits change new.ts, one day and 365 days ago, while quiet is in neither. That
  // separates the newest commit from the oldest and gives a file without any history.
  report.Commits = {commit("c2", now.toSecsSinceEpoch() - 1 * day, {change("new.ts", 5, 1)}, "bo"),
                    commit("c1", now.toSecsSinceEpoch() - 365 * day, {change("old.md", 10, 2), change("new.ts", 1)},
                           "ann")};
  report.Timeline = {"c1", "c2"};
  const Index index(report);

  struct Case {
    int size;
    int tint;
    QList<double> weights;  // old.md, new.ts, quiet
    QList<QColor> colors;
  };
  // The highest churn is that of old.md, 10 + 2 = 12; new.ts has 5 + 1 + 1 = 7, hence 7/12 under
  // the root.
  const double churnMax = 12;
  // Size 0 weighs by the files' own commit counts, size 1 by lines, and size 2 by the commits
  // found in the index, where old.md has 1 and new.ts 2. For tint 1, an age of 365 days gives a
  // score of 0.5 under the root and one day gives 365/366.
  const QList<Case> cases{
      {0, 0, {7, 1, 2}, {scoreColor(std::sqrt(0.5)), scoreColor(1), scoreColor(0)}},
      {1, 2, {700, 30, 1}, {scoreColor(1), scoreColor(std::sqrt(7 / churnMax)), scoreColor(0)}},
      {2, 3, {1, 2, 1}, {scoreColor(std::sqrt(0.5)), scoreColor(1), scoreColor(0)}},
      // The newest commit counts; no commits is the lightest.
      {0, 1, {7, 1, 2}, {scoreColor(std::sqrt(0.5)), scoreColor(std::sqrt(365.0 / 366)), scoreColor(1)}},
      {0, 4, {7, 1, 2}, {palette()[3], palette()[(84 + 121 + 112 + 101 + 83 + 99 + 114 + 105 + 112 + 116) % 8],
                         palette()[2]}},
      {0, 5, {7, 1, 2}, {ownerColor(QString("ann")), ownerColor(std::nullopt), ownerColor(std::nullopt)}},
  };
  for (const Case& c : cases) {
    const QList<Tile> got = tiles(report.Files, {0, 0, 1000, 1000}, "", c.size, c.tint, &index);
    ASSERT_EQ(got.size(), 3);
    for (const Tile& t : got) {
      // Tiles come in order of weight, which changes with the size setting, so the expected values
      // are looked up by path.
      const qsizetype i = QStringList{"old.md", "new.ts", "quiet"}.indexOf(t.path);
      EXPECT_EQ(t.weight, c.weights[i]) << c.size << c.tint << " " << t.path.toStdString();
      EXPECT_EQ(t.color, c.colors[i]) << c.size << c.tint << " " << t.path.toStdString();
    }
  }
  // Without an index, owners are gray and everything weighs by its own numbers.
  for (const Tile& t : tiles(report.Files, {0, 0, 1000, 1000}, "", 0, 5)) EXPECT_EQ(t.color, ownerColor(std::nullopt));
}

// The repository, report and index are built once and shared by the tests of this fixture, which
// only read them.
class DemoTiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new EngineHome;
    // The demo command prints where the repository is; the line end has to go before the text can
    // serve as a path.
    const std::string root = trimmed(home_->run({"demo"}).out);
    const Ran ran = home_->run({"overview", root, "main"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    report_ = new Report(decodeReport(QByteArray::fromStdString(resultLine(ran.out))));
    index_ = new Index(*report_);
  }
  static void TearDownTestSuite() {
    // Freed in the reverse order of creation, so the report outlives the index built from it.
    delete index_;
    delete report_;
    delete home_;
  }
  // Weighs by commit count throughout; tests choose only the tint, the rectangle and the folder.
  static QList<Tile> at(int tint, const QRectF& rect = {0, 0, 1000, 600}, const QString& prefix = {}) {
    return layOutTiles(report_->Files, index_, TileSettings{"", prefix, 0, tint}, rect, now);
  }
  static Tile named(const QList<Tile>& tiles, const QString& path) {
    for (const Tile& t : tiles)
      if (t.path == path) return t;
    // Records the failure without stopping the test, and the empty tile returned lets the
    // remaining checks run.
    ADD_FAILURE() << "no tile " << path.toStdString();
    return {};
  }
  static inline EngineHome* home_ = nullptr;
  static inline Report* report_ = nullptr;
  static inline Index* index_ = nullptr;
};

TEST_F(DemoTiles, TipByLines) {
  const QList<Tile> got = at(0);
  EXPECT_EQ(got.size(), 20);
  QStringList top;
  // A path without a slash lies at the top level; ten of the 20 tiles do.
  for (const Tile& t : got)
    if (!t.path.contains('/')) top << t.path;
  EXPECT_EQ(top, (QStringList{"web", "api", "Sources", "README.md", "docs", "\u65e5\u672c\u8a9e notes.md", "tools",
                              "core", "go.mod", "icon.bin"}));
  EXPECT_TRUE(near(named(got, "web").rect, {1.4, 1.4, 468.05, 311.64}));
  // The folders tools and core get tiles of their own, checked below, but are too small to be
  // entered, so nothing inside them may appear.
  for (const Tile& t : got) {
    EXPECT_FALSE(t.path.startsWith("tools/")) << t.path.toStdString();
    EXPECT_FALSE(t.path.startsWith("core/")) << t.path.toStdString();
  }
  EXPECT_TRUE(named(got, "tools").folder);
  EXPECT_TRUE(named(got, "core").folder);
}

TEST_F(DemoTiles, Colors) {
  const Tile busiest = named(at(0), "Sources/Duzez.swift");
  EXPECT_EQ(index_->stats.value("Sources/Duzez.swift").count(), 59);
  // QColor stores its components as rounded integers, so they are compared with a tolerance
  // instead of exactly.
  EXPECT_NEAR(busiest.color.hsvHueF(), 0.75, 1e-3);
  EXPECT_NEAR(busiest.color.hsvSaturationF(), 0.72, 1e-3);
  EXPECT_NEAR(busiest.color.valueF(), 0.93, 1e-3);
  const QList<Tile> language = at(4);
  EXPECT_EQ(named(language, "README.md").color, systemColor(SystemColor::Blue));
  EXPECT_EQ(named(language, "go.mod").color, systemColor(SystemColor::Indigo));
  EXPECT_EQ(named(language, "Sources/Duzez.swift").color, systemColor(SystemColor::Purple));
}

TEST_F(DemoTiles, InsideAFolder) {
  const QList<Tile> got = at(0, {0, 0, 1000, 600}, "web/");
  // Without this check an empty result would pass, since the loop below would have nothing to
  // test.
  ASSERT_FALSE(got.isEmpty());
  for (const Tile& t : got) EXPECT_TRUE(t.path.startsWith("web/")) << t.path.toStdString();
}

}  // namespace
