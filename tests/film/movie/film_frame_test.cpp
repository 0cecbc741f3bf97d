// Sampling of the timeline and the layout of one film frame.

#include "film_app.h"

#include "film/film_frame.h"
#include "film/film_options.h"

#include <QDateTime>

namespace {

// 1782000000 seconds are exactly 20625 days, so this is midnight UTC. In a zone west of UTC the
// same moment falls on Jun 20, so the date text checked below depends on the pinned time zone.
const QDateTime day = QDateTime::fromSecsSinceEpoch(1782000000, Qt::UTC);  // Jun 21, 2026

// Options start out anonymous, which blanks the labels, so tests that read labels switch that off
// here.
FilmOptions named(bool growth = false) {
  FilmOptions options;
  options.anonymous = false;
  options.growth = growth;
  return options;
}

}  // namespace

// The limit is 4 * seconds + 1 samples: 10 seconds allow 41, 30 allow 121 and 60 allow 241. A
// range with fewer positions than that yields each position once, so 0 to 138 over 60 seconds
// gives 139.
TEST(FilmOptions, SamplesAtMostFourPositionsASecondPlusOne) {
  struct Case {
    int start, end, seconds;
    QList<int> head;
    qsizetype count;
  };
  // In the first case 41 samples over 0 to 100 lie 2.5 apart, and halves round up: 2.5 becomes 3,
  // 7.5 becomes 8, 12.5 becomes 13. An end at or before the start yields the start alone.
  const Case cases[] = {
      {0, 100, 10, {0, 3, 5, 8, 10, 13}, 41},
      {5, 12, 10, {5, 6, 7, 8, 9, 10, 11, 12}, 8},
      {0, 138, 10, {0}, 41},
      {0, 138, 30, {0}, 121},
      {0, 138, 60, {0, 1, 2}, 139},
      {7, 7, 10, {7}, 1},
      {9, 3, 10, {9}, 1},
  };
  for (const Case& c : cases) {
    FilmOptions options;
    options.start = c.start;
    options.end = c.end;
    options.seconds = c.seconds;
    const QList<int> indices = options.indices();
    ASSERT_EQ(indices.size(), c.count) << c.start << "-" << c.end;
    EXPECT_EQ(indices.mid(0, c.head.size()), c.head);
    EXPECT_EQ(indices.first(), c.start);
    // The reversed range 9 to 3 ends on its start, so the end is expected as the last sample only
    // when it lies after the start.
    if (c.start < c.end) {
      EXPECT_EQ(indices.last(), c.end);
    }
    // Strictly rising indices also rule out the same position twice, which rounding could produce
    // if samples lay too close together.
    for (qsizetype i = 1; i < indices.size(); ++i) EXPECT_LT(indices[i - 1], indices[i]);
  }
}

// The edge is the shorter side of the picture, and the ratio picks 16:9 (0), square (1) or 9:16
// (2). The canvas keeps a shorter side of 1080 at both edges, so a 2160 picture shows the same
// layout at twice the scale.
TEST(FilmOptions, PictureSizeAndCanvasByShape) {
  struct Case {
    int edge, ratio, width, height;
    double canvasWidth, canvasHeight;
  };
  const Case cases[] = {
      {1080, 0, 1920, 1080, 1920, 1080}, {1080, 1, 1080, 1080, 1080, 1080}, {1080, 2, 1080, 1920, 1080, 1920},
      {2160, 0, 3840, 2160, 1920, 1080}, {2160, 1, 2160, 2160, 1080, 1080}, {2160, 2, 2160, 3840, 1080, 1920},
  };
  for (const Case& c : cases) {
    FilmOptions options;
    options.edge = c.edge;
    options.ratio = c.ratio;
    EXPECT_EQ(options.width(), c.width);
    EXPECT_EQ(options.height(), c.height);
    EXPECT_EQ(options.canvas(), QSizeF(c.canvasWidth, c.canvasHeight));
  }
}

// The colour hangs on the first non-empty path component, so "/src//x" matches "src/a/b.c". A file
// at the root counts by its own name, and the empty path, which the remainder tile carries, has a
// fixed entry too.
TEST(FilmFrame, DirectoryColourByTopLevelName) {
  struct Case {
    QString path;
    QColor color;
  };
  const QColor table[] = {QColor::fromRgbF(0.29f, 0.35f, 0.82f), QColor::fromRgbF(0.09f, 0.52f, 0.56f),
                          QColor::fromRgbF(0.16f, 0.43f, 0.75f), QColor::fromRgbF(0.21f, 0.56f, 0.46f),
                          QColor::fromRgbF(0.66f, 0.32f, 0.55f)};
  const Case cases[] = {{"src/a/b.c", table[3]}, {"docs/x.md", table[4]}, {"app/main.cpp", table[2]},
                        {"README.md", table[1]}, {"", table[0]},          {"/src//x", table[3]}};
  for (const Case& c : cases) EXPECT_EQ(directoryColor(c.path), c.color) << c.path.toStdString();
}

// Growth is on because a composition frame has no weights even when it holds files, which would
// make that check pass for the wrong reason.
TEST(FilmFrame, EmptySnapshotHasNothing) {
  const FilmFrame frame({}, day, 4, named(true));
  EXPECT_TRUE(frame.tiles.isEmpty());
  EXPECT_TRUE(frame.weights.isEmpty());
  EXPECT_EQ(frame.lines, 0);
  EXPECT_EQ(frame.count, 0);
  EXPECT_EQ(frame.position, 4);
  EXPECT_EQ(frame.date, QStringLiteral("Jun 21, 2026"));
}

// At most 160 files get their own tile, and the others merge into one more, so 161 and 300 files
// both end at 161 tiles. The line and file totals still cover the merged files.
TEST(FilmFrame, KeepsTheLargestFilesAndAddsTheRestAfterEqualWeights) {
  struct Case {
    int files;
    qsizetype tiles;
    bool remainder;
  };
  for (const Case c : {Case{160, 160, false}, Case{161, 161, true}, Case{300, 161, true}}) {
    QList<File> files = manyFiles(c.files, 10);
    const FilmFrame frame(files, day, 0, named(true));
    ASSERT_EQ(frame.tiles.size(), c.tiles);
    EXPECT_EQ(frame.count, c.files);
    EXPECT_EQ(frame.lines, 10 * c.files);
    // The remainder is stored under the empty path, which no file in the snapshot uses.
    const bool hasRemainder = frame.weights.contains(QString());
    EXPECT_EQ(hasRemainder, c.remainder);
    if (c.remainder) {
      EXPECT_EQ(frame.weights.value(QString()), 10 * (c.files - 160));
      // With equal weights the remainder stands after every file.
      const qsizetype at = c.files == 161 ? 160 : 0;
      // With 161 files the remainder weighs 10, ties with the others and comes last, at index 160.
      // With 300 it weighs 140 * 10 = 1400 and comes first.
      EXPECT_EQ(frame.tiles[at].path, QString());
      EXPECT_EQ(frame.tiles[at].label, QStringLiteral("Other files"));
      EXPECT_EQ(frame.tiles[at].blob, QString());
    }
  }
}

TEST(FilmFrame, OrdersByLinesThenPathBytesAndWeighsUncountedFilesOne) {
  const QList<File> files = {file("b/x", 5), file("a/x", 5), file("bin", -1), file("\u00e9/x", 5), file("big", 9),
                             file("empty", 0)};
  const FilmFrame frame(files, day, 0, named(true));
  QStringList order;
  for (const auto& tile : frame.tiles) order.append(tile.path);
  // The last two both weigh 1, yet "empty" precedes "bin" although its path sorts later: the order
  // follows the raw line counts, 0 before -1, and not the weights.
  EXPECT_EQ(order, (QStringList{"big", "a/x", "b/x", "\u00e9/x", "empty", "bin"}));
  // 9 + 5 + 5 + 5 + 0 = 24: the -1 of an uncounted file is not subtracted, and the minimum weight
  // of 1 is not added.
  EXPECT_EQ(frame.lines, 24);
  EXPECT_EQ(frame.weights.value("bin"), 1);
  EXPECT_EQ(frame.weights.value("empty"), 1);
  EXPECT_EQ(frame.tiles[0].blob, QStringLiteral("big@9"));
  EXPECT_EQ(frame.tiles[0].label, QStringLiteral("big"));
}

TEST(FilmFrame, AnonymousHidesEveryLabelAndCompositionKeepsNoWeights) {
  FilmOptions options;  // anonymous composition
  const FilmFrame frame(manyFiles(170), day, 0, options);
  ASSERT_EQ(frame.tiles.size(), 161);
  EXPECT_TRUE(frame.weights.isEmpty());
  for (const auto& tile : frame.tiles) {
    EXPECT_EQ(tile.label, QString());
    // The remainder tile has an empty path and no blob, so it is left out. Anonymity blanks labels
    // but keeps the blob of a real file.
    if (!tile.path.isEmpty()) {
      EXPECT_FALSE(tile.blob.isEmpty());
    }
  }
}

TEST(FilmFrame, FillsTheAreaBetweenHeaderAndFooterAlikeAtEveryResolution) {
  for (const int ratio : {0, 1, 2}) {
    FilmOptions small = named();
    small.ratio = ratio;
    FilmOptions large = small;
    large.edge = 2160;
    const QList<File> files = manyFiles(40, 7) + QList<File>{file("README.md", 90)};
    const FilmFrame a(files, day, 0, small);
    const FilmFrame b(files, day, 0, large);
    const QSizeF canvas = small.canvas();
    // Margins are 48 at both sides, 112 below and 166 above, since y points up. On the 1920 by
    // 1080 canvas that leaves 1824 by 802.
    const QRectF area(48, 112, canvas.width() - 96, canvas.height() - 278);
    double sum = 0;
    ASSERT_EQ(a.tiles.size(), b.tiles.size());
    for (qsizetype i = 0; i < a.tiles.size(); ++i) {
      EXPECT_EQ(a.tiles[i].rect, b.tiles[i].rect);
      EXPECT_TRUE(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(a.tiles[i].rect));
      sum += a.tiles[i].rect.width() * a.tiles[i].rect.height();
    }
    // Tiles inside the area whose sizes add up to the whole of it leave no room for a gap unless
    // others overlap. The small slack absorbs floating-point rounding.
    EXPECT_NEAR(sum, area.width() * area.height(), 1e-3);
  }
}
