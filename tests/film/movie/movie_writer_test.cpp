// The movie writer: what the file holds, its progress, and every way out
// leaving no temporary file and an earlier movie intact.

#include "film_app.h"
#include "movie_probe.h"

#include "core/error.h"
#include "film/movie_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

const QDateTime day = QDateTime::fromSecsSinceEpoch(1782000000, Qt::UTC);

// A history that grows by three files a position, one file changing each time.
FrameFunction growing(const FilmOptions& options, QList<int>* asked = nullptr) {
  // The options are copied into the function, but the list is held by pointer and must outlive it.
  // From position 53 on there are more than 160 files, so long ranges also exercise the remainder
  // tile.
  return [options, asked](int position) {
    if (asked) asked->append(position);
    QList<File> files = manyFiles(3 + 3 * position, 20);
    files[0].ID = QStringLiteral("changed@%1").arg(position);
    return FilmFrame(files, day.addDays(position), position, options);
  };
}

// The leading dot makes these files hidden, so without the Hidden flag the list would be empty
// even when a temporary file was left behind.
QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".vistrel-*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(MovieWriter, WritesOneH264StreamOfExactlyTheLength) {
  struct Case {
    int seconds, edge, ratio, end;
    bool growth;
    int width, height;
  };
  // The cases cover both kinds of film, all three shapes and both edges. The last has a single
  // position, so its whole second is made from one sample.
  const Case cases[] = {
      {10, 1080, 0, 138, false, 1920, 1080},
      {10, 1080, 0, 138, true, 1920, 1080},
      {30, 1080, 0, 138, false, 1920, 1080},
      {1, 2160, 1, 3, false, 2160, 2160},
      {1, 1080, 2, 0, true, 1080, 1920},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    FilmOptions options;
    options.seconds = c.seconds;
    options.edge = c.edge;
    options.ratio = c.ratio;
    options.end = c.end;
    options.growth = c.growth;
    options.anonymous = false;
    const QString path = folder.filePath("movie.mp4");
    QList<int> asked;
    QList<double> progress;
    writeMovie(path, options, "demo", growing(options, &asked), [&](double value) { progress.append(value); });
    // Each sample is fetched once and in order, for growth as well as composition.
    EXPECT_EQ(asked, options.indices());

    const MovieProbe movie = probe(path);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.streams, 1);
    EXPECT_EQ(movie.codec, "h264");
    EXPECT_EQ(movie.width, c.width);
    EXPECT_EQ(movie.height, c.height);
    EXPECT_EQ(movie.pixels, "yuv420p");
    // Rates are compared as fractions by value, so an unreduced 48/2 would pass as well.
    EXPECT_EQ(av_cmp_q(movie.frameRate, {24, 1}), 0);
    EXPECT_EQ(av_cmp_q(movie.averageRate, {24, 1}), 0);
    EXPECT_EQ(movie.frames, 24 * c.seconds);
    EXPECT_DOUBLE_EQ(movie.duration, c.seconds);
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());

    // 0 first, then every sixth picture, and 1 once the movie is in place.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 1);
    // For 10 seconds there are 240 pictures: the 0, then 6/240 up to 234/240 in 39 steps, then the
    // 1, which makes 41. The last picture gets no report of its own, because 1 has to wait until
    // the file is in place.
    EXPECT_EQ(progress.size(), 24 * c.seconds / 6 + 1);
    EXPECT_DOUBLE_EQ(progress[1], 6.0 / (24 * c.seconds));
  }
}

// Two seconds allow 9 samples, so the 8 positions are each used. Fetching on demand suits
// composition, whereas growth scales its frames by the largest sample and so needs them all first.
TEST(MovieWriter, CompositionAsksForEachSampleJustInTime) {
  QTemporaryDir folder;
  FilmOptions options;
  options.seconds = 2;
  options.end = 7;
  QList<int> asked;
  QList<double> seenAt;  // progress when each frame was asked for
  // -1 is no progress value, so it marks a request made before even the first report of 0.
  double last = -1;
  const FrameFunction base = growing(options);
  writeMovie(
      folder.filePath("m.mp4"), options, "",
      [&](int position) {
        asked.append(position);
        seenAt.append(last);
        return base(position);
      },
      [&](double value) { last = value; });
  EXPECT_EQ(asked, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(seenAt.first(), -1);  // before the first picture
  EXPECT_GT(seenAt.last(), 0);    // the last sample only once pictures are out
}

// A cancel and a failing frame strike after pictures have been written, while the two bad paths
// fail because the folder cannot hold a file. In each case the earlier movie has to keep its
// bytes.
TEST(MovieWriter, FailuresLeaveNoTemporaryFileAndTheOldMovieIntact) {
  enum class Way { Cancel, FrameFails, BelowAFile, Missing };
  struct Case {
    Way way;
    QString text;
  };
  const Case cases[] = {
      {Way::Cancel, {}},
      {Way::FrameFails, "Revision unavailable"},
      {Way::BelowAFile, "Not a directory"},
      {Way::Missing, "No such file or directory"},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    QString path = folder.filePath("movie.mp4");
    {
      // The inner block closes the file, so its content is on disk before the writer runs.
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old movie");
    }
    if (c.way == Way::BelowAFile) path = folder.filePath("movie.mp4/inner.mp4");
    if (c.way == Way::Missing) path = folder.filePath("gone/inner.mp4");
    FilmOptions options;
    options.seconds = 2;
    options.end = 8;
    Task task;
    const FrameFunction base = growing(options);
    const FrameFunction frame = [&](int position) {
      // Two seconds sample all of 0 to 8. As composition fetches frames on demand, failing at 4
      // hits a movie that is already partly written.
      if (position == 4 && c.way == Way::FrameFails) throw Error::movie(movieError::revisionUnavailable);
      return base(position);
    };
    const ProgressFunction progress = [&](double value) {
      // There are 48 pictures with a report after six, so the values run 0.125, 0.25, 0.375 and
      // the cancel comes at the third.
      if (c.way == Way::Cancel && value > 0.3) task.cancel();
    };
    try {
      writeMovie(path, options, "", frame, progress, task);
      ADD_FAILURE() << "no failure";
    } catch (const Error& error) {
      if (c.way == Way::Cancel) {
        EXPECT_TRUE(error.cancelled());
      } else {
        EXPECT_EQ(error.description, c.text);
      }
    }
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());
    // This reads the original path, not the changed one, because in the two bad path cases the
    // movie beside the target must be untouched as well.
    QFile old(folder.filePath("movie.mp4"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old movie"));
  }
}

TEST(MovieWriter, FullDiskFailsWithTheSystemsText) {
  QTemporaryDir folder;
  const QString path = folder.filePath("movie.mp4");
  FilmOptions options;
  options.seconds = 4;
  options.end = 12;
  // A small file-size limit stands in for a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past 64 KiB raises SIGXFSZ, which ends the process by default; with the signal ignored
  // the write fails with an error instead. Only the soft limit is lowered, since an unprivileged
  // process could not raise the hard one again.
  const rlimit small{64 * 1024, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  QString text;
  try {
    writeMovie(path, options, "", growing(options), [](double) {});
  } catch (const Error& error) {
    text = error.description;
  }
  // The old limit returns before the checks, so that later output of the test program is not cut
  // off. If no error was thrown, the text is still empty and the comparison fails.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(text, QStringLiteral("File too large"));
  EXPECT_TRUE(leftovers(folder.path()).isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}

TEST(MovieWriter, TemporaryNameSitsBesideTheDestination) {
  const QString name = temporaryMoviePath("/tmp/out/Vistrel.mp4");
  EXPECT_TRUE(name.startsWith("/tmp/out/.vistrel-"));
  EXPECT_TRUE(name.endsWith(".mp4"));
  // The folder and the prefix ".vistrel-" take 9 characters each, hence 18, and the suffix takes
  // 4. What remains is a UUID with hyphens but without braces. The leftovers search relies on the
  // same prefix.
  const QString uuid = name.mid(18, name.size() - 18 - 4);
  EXPECT_EQ(uuid.size(), 36);
  EXPECT_EQ(uuid, uuid.toUpper());
}
