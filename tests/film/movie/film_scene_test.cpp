// Drawing one movie picture: which tiles show at which time, the flash, the
// texts, the footers; and the stills written as PNG for a look by eye.

#include "film_app.h"

#include "film/film_scene.h"
#include "film/growth_film.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

const QDateTime day = QDateTime::fromSecsSinceEpoch(1782000000, Qt::UTC);

// Renders the scene at time t of its transition, 0 being the previous frame and 1 the next. A new
// QImage holds uninitialised memory, so it is filled before painting.
QImage picture(const FilmScene& scene, const FilmOptions& options, double t, double progress = 0,
               const QString& title = "vistrel") {
  QImage image(options.width(), options.height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  scene.draw(painter, options, title, t, progress);
  return image;
}

// The pixel at a canvas point (y up) of a 1080p picture.
QColor at(const QImage& image, double x, double y) { return image.pixelColor(int(x), image.height() - 1 - int(y)); }

// Colours given as floats are rounded to 8 bits and may be blended on the way, so each channel may
// differ by the tolerance. Alpha is not compared.
bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The label stays empty so that no name is painted over the pixels the tests sample. Two tiles of
// one path made with the default blob stand for an unchanged file.
FilmFrame::Tile tile(const QString& path, const QRectF& rect, const QString& blob = "b") {
  return {path, blob, rect, {}, directoryColor(path)};
}

// Bypasses the layout of FilmFrame, so tiles sit exactly where a test puts them. Line totals and
// weights are not filled in; a test that needs them sets them itself.
FilmFrame frameOf(QList<FilmFrame::Tile> tiles, int position = 0) {
  FilmFrame frame;
  frame.tiles = std::move(tiles);
  frame.position = position;
  frame.date = "Jun 21, 2026";
  return frame;
}

// What a sampled point shows where no tile is drawn.
const QColor background = QColor::fromRgbF(0.052f, 0.065f, 0.1f);

// The macro must be a string literal, because it is joined with the file name pattern at compile
// time. A failed write marks the test as failed but lets the remaining stills be written.
void save(const QImage& image, const QString& name) {
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));
}

}  // namespace

// The kept file moves from left to far, while the outgoing and the new file share one rectangle.
// The colour at that shared spot therefore tells which of the two was drawn.
TEST(FilmScene, OutgoingKeptAndNewTilesOverTime) {
  FilmOptions options;
  const QRectF left(100, 300, 200, 200), right(800, 300, 200, 200), far(1400, 300, 200, 200);
  const FilmFrame previous = frameOf({tile("src/kept", left), tile("docs/gone", right)});
  const FilmFrame next = frameOf({tile("src/kept", far), tile("app/new", right)}, 1);
  const FilmScene scene(previous, next, {}, 0);
  struct Case {
    double t;
    QPointF point;
    QColor color;
  };
  const Case cases[] = {
      {0, left.center(), directoryColor("src")},     // kept, at its previous place
      {0, right.center(), directoryColor("docs")},   // outgoing, opaque; new not drawn
      {0, far.center(), background},
      {1, left.center(), background},
      {1, far.center(), directoryColor("src")},      // kept, at its next place
      {1, right.center(), directoryColor("app")},    // new, whole; outgoing gone
  };
  for (const Case& c : cases) {
    const QImage image = picture(scene, options, c.t);
    EXPECT_TRUE(near(at(image, c.point.x(), c.point.y()), c.color)) << c.t << " " << c.point.x();
  }
}

// Both frames use the same rectangle and differ in the blob, so a colour change at the centre
// cannot come from movement.
TEST(FilmScene, ChangedFilesFlashOnlyMidwayAndOnlyInGrowth) {
  const QRectF rect(100, 300, 300, 300);
  const FilmFrame previous = frameOf({tile("src/a", rect, "old")});
  const FilmFrame next = frameOf({tile("src/a", rect, "new")}, 1);
  const FilmScene scene(previous, next, {1, 1}, 0);
  const QColor plain = directoryColor("src");
  struct Case {
    bool growth;
    double t;
    bool flashes;
  };
  for (const Case c : {Case{true, 0, false}, Case{true, 1, false}, Case{true, 0.5, true}, Case{false, 0.5, false}}) {
    FilmOptions options;
    options.growth = c.growth;
    const QImage image = picture(scene, options, c.t);
    // Both sides are booleans, so not-equal means that the centre must differ from the plain
    // colour exactly when a flash is expected.
    EXPECT_NE(near(at(image, rect.center().x(), rect.center().y()), plain), c.flashes) << c.growth << " " << c.t;
  }
}

// A tile 6 wide is left out and one 7 wide is drawn. The sampled points, x 103 and 303 at y 450,
// lie inside the two tiles, and using one frame on both sides keeps them still.
TEST(FilmScene, SmallTilesAndRectanglesAreSkipped) {
  FilmOptions options;
  const FilmFrame frame = frameOf({tile("src/thin", QRectF(100, 300, 6, 300)), tile("src/ok", QRectF(300, 300, 7, 300))});
  const QImage image = picture(FilmScene(frame, frame, {}, 0), options, 1);
  EXPECT_TRUE(near(at(image, 103, 450), background));
  EXPECT_FALSE(near(at(image, 303, 450), background));
}

// The points at x 60 and 1860 sit near the two ends of the bar. At 0 neither has the fill colour,
// at 0.5 only the left one does, and at 1 both do.
TEST(FilmScene, ProgressBarFillsItsShareOfTheWidth) {
  FilmOptions options;
  const FilmFrame frame = frameOf({});
  const QColor fill = QColor::fromRgbF(0.53f, 0.58f, 1);
  for (const double progress : {0.0, 0.5, 1.0}) {
    const QImage image = picture(FilmScene(frame, frame, {}, 0), options, 1, progress);
    EXPECT_EQ(near(at(image, 60, 80), fill), progress > 0) << progress;
    EXPECT_EQ(near(at(image, 1860, 80), fill), progress == 1.0) << progress;
  }
}

TEST(FilmScene, StillOfOneSampleKeepsTheChartAtThatSample) {
  FilmOptions options;
  options.growth = true;
  const FilmFrame first = frameOf({}, 0);
  const QList<qint64> history = {100, 200, 400};
  const QColor mint = QColor::fromRgbF(0.35f, 0.9f, 0.81f);
  // Three samples span the 1824 units between the side margins with two gaps, so one step is 912
  // and sample 1 stands at x 960.
  const double step = (1920 - 96) / 2.0;
  // The same sample on both sides: the dot stays at x 48, not at sample 1.
  const QImage still = picture(FilmScene(first, first, history, 0), options, 1);
  // The frame has no lines, so a dot that had wrongly moved on would be at the chart's base, y 83.
  // That is why this height is probed.
  EXPECT_FALSE(near(at(still, 48 + step, 83), mint, 40));
  // A real transition at its end reaches the next sample's x.
  FilmFrame second = frameOf({}, 1);
  // 200 of the largest 400 lines reach half of the 64 unit chart height, so the dot is expected at
  // y 83 + 32 = 115.
  second.lines = 200;
  const QImage moved = picture(FilmScene(first, second, history, 0), options, 1);
  EXPECT_TRUE(near(at(moved, 48 + step, 83 + 200 * 64 / 400.0), mint, 40));
}

// Nothing here compares pixels; the test checks that the pictures can be saved. The file at index
// 3 gains lines and a new blob at each position, so there is a changed file in any transition.
// Position 20 has 122 files, still below the 160 that get their own tile.
TEST(FilmScene, Stills) {
  const auto files = [](int position) {
    QList<File> list = manyFiles(40 + 4 * position, 30);
    list.append(file("README.md", 120 + position));
    list.append(file("src/engine/a_long_file_name_that_will_not_fit_in_its_tile_at_all.cpp", 400));
    list[3].Lines = 200 + 20 * position;
    list[3].ID = QStringLiteral("v%1").arg(position);
    return list;
  };
  struct Case {
    QString name;
    bool growth;
    int ratio;
    bool anonymous;
    double t;
  };
  const Case cases[] = {
      {"film-composition-start", false, 0, false, 1},
      {"film-growth-middle", true, 0, true, 1},
      {"film-growth-names", true, 0, false, 0.5},
      {"film-growth-square", true, 1, false, 0.5},
      {"film-growth-portrait", true, 2, false, 0.5},
  };
  for (const Case& c : cases) {
    FilmOptions options;
    options.end = 20;
    options.growth = c.growth;
    options.ratio = c.ratio;
    options.anonymous = c.anonymous;
    const GrowthFilm film(options, [&](int p) { return FilmFrame(files(p), day.addDays(p), p, options); });
    const int n = int(film.frames.size());
    // Growth takes a transition in the middle of the film: 21 samples give next 10 and previous 9.
    // Composition uses sample 0 on both sides, which makes it a still.
    const int next = c.growth ? (n - 1) / 2 : 0;
    const int previous = c.growth && next > 0 ? next - 1 : 0;
    // The last argument is the index of the previous frame in the history, so it has to match the
    // frame passed first.
    const FilmScene scene(film.frames[previous], film.frames[next], c.growth ? film.lines : QList<qint64>(), previous);
    save(picture(scene, options, c.t, 0.5, "vistrel-demo"), c.name);
  }
}
