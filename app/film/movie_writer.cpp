/*
 * Drives the export from the calling thread: it fetches samples, turns each neighbouring pair into
 * a scene, submits that scene's pictures to the workers and encodes the finished ones in order.
 * Encoding happens whenever the workers are full and once more at the end to empty them. The file
 * grows under a temporary name and is renamed only after the inner block has closed it.
 */
#include "film/movie_writer.h"

#include "core/error.h"
#include "core/processors.h"
#include "film/film_scene.h"
#include "film/movie_encoder.h"
#include "film/picture_workers.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

extern "C" {
#include <libavutil/error.h>
}

QString temporaryMoviePath(const QString& path) {
  // Staying in the destination's folder keeps the final rename within one file system, where no
  // data has to be copied.
  const QString folder = QFileInfo(path).absolutePath();
  const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  return QDir(folder).filePath(QStringLiteral(".vistrel-%1.mp4").arg(uuid));
}

namespace {

// Removes the temporary file on every way out; after the rename it is gone.
class Removal {
 public:
  explicit Removal(QString path) : path_(std::move(path)) {}
  ~Removal() { std::remove(path_.toLocal8Bit().constData()); }
  Removal(const Removal&) = delete;
  Removal& operator=(const Removal&) = delete;

 private:
  QString path_;
};

void checkCancelled(const Task& task) {
  if (task.isCancelled()) throw Error::cancellation();
}

// Drawing and conversion take about as long as each other; six workers keep
// the encoder fed without starving its own threads.
int workerCount() { return std::clamp(processorCount() / 2, 1, 6); }

}  // namespace

void writeMovie(const QString& path, const FilmOptions& options, const QString& title, const FrameFunction& frame,
                const ProgressFunction& progress, const Task& task) {
  const QString temporary = temporaryMoviePath(path);
  // Declared before the encoder, so on an exception the workers stop first, then the file is
  // closed, and only then is it removed.
  const Removal removal(temporary);
  {
    MovieEncoder encoder(temporary, options.width(), options.height(), options.edge == 1080 ? 7000000 : 21000000);
    PictureWorkers workers(encoder, options, title, workerCount());

    const QList<int> samples = options.indices();
    const qint64 total = options.pictures();
    // A single sample still makes one segment, which runs from that sample to itself.
    const int segments = std::max<int>(samples.size() - 1, 1);

    std::optional<GrowthFilm> film;
    FilmFrame previous;
    if (options.growth) {
      film.emplace(options, frame, task);
      previous = film->frames.first();
    } else {
      previous = frame(samples.first());
    }
    const QList<qint64> history = film ? film->lines : QList<qint64>();

    const auto encodeOldest = [&] {
      // The picture is only lent until the next submit() or oldest(), so it is encoded at once.
      const auto [index, picture] = workers.oldest();
      encoder.encode(picture, index);
      if (index % 6 == 0) progress(double(index) / double(total));
    };

    for (int j = 0; j < segments; ++j) {
      checkCancelled(task);
      FilmFrame next;
      if (film)
        next = film->frames[std::min<qsizetype>(samples.size() - 1, j + 1)];
      else
        next = samples.size() == 1 ? previous : frame(samples[j + 1]);
      // Shared by all pictures of the segment, because workers may still be drawing it when the
      // loop has moved on.
      const auto scene = std::make_shared<const FilmScene>(previous, next, history, j);
      // Multiplying before dividing spreads the remainder without gaps or overlaps: 100 pictures
      // in 3 segments start at 0, 33 and 66, and the last ends at 100.
      const qint64 first = total * j / segments;
      const qint64 last = total * (j + 1) / segments;
      for (qint64 i = first; i < last; ++i) {
        checkCancelled(task);
        while (workers.full()) encodeOldest();
        // Runs from 0 to 1 inclusive within the segment: 33 pictures divide by 32. The max avoids
        // dividing by zero when there is only one picture, which gets 0.
        const double t = double(i - first) / double(std::max<qint64>(last - first - 1, 1));
        const double at = double(i) / double(std::max<qint64>(total - 1, 1));
        workers.submit({scene, i, t, at});
      }
      previous = std::move(next);
    }
    while (!workers.empty()) {
      checkCancelled(task);
      encodeOldest();
    }
    encoder.finish();
  }
  // Last chance to stop before an existing movie is replaced.
  checkCancelled(task);
  // AVERROR turns errno into the negative form that libraryError() understands.
  if (std::rename(temporary.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0)
    throw Error::movie(libraryError(AVERROR(errno)));
  progress(1);
}
