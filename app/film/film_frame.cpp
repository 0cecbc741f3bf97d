/*
 * Turns a snapshot's files into coloured rectangles. Files are ranked by lines, those past the
 * limit are merged into one entry, and the weights go to squarify() in descending order. Entries
 * and rectangles are paired by index, so the entries must not be reordered after that call.
 */
#include "film/film_frame.h"

#include "core/date_style.h"
#include "core/text_order.h"
#include "core/treemap.h"

#include <algorithm>
#include <array>

QColor directoryColor(const QString& path) {
  static const std::array<QColor, 6> table = {
      QColor::fromRgbF(0.29f, 0.35f, 0.82f), QColor::fromRgbF(0.09f, 0.52f, 0.56f),
      QColor::fromRgbF(0.45f, 0.32f, 0.78f), QColor::fromRgbF(0.16f, 0.43f, 0.75f),
      QColor::fromRgbF(0.21f, 0.56f, 0.46f), QColor::fromRgbF(0.66f, 0.32f, 0.55f)};
  const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QByteArray key = pieces.isEmpty() ? QByteArray() : pieces.first().toUtf8();
  unsigned h = 0;
  // Reducing at each byte keeps h a valid index. For "ab", 97 gives 1, then 1 * 31 + 98 = 129
  // gives 3. The cast keeps bytes above 127 from counting as negative.
  for (const char byte : key) h = (h * 31 + static_cast<unsigned char>(byte)) % 6;
  return table[h];
}

FilmFrame::FilmFrame(const QList<File>& files, const QDateTime& day, int position, const FilmOptions& options)
    : date(formatDate(day.toSecsSinceEpoch(), skeleton::abbreviated)),
      count(files.size()),
      position(position) {
  for (const File& file : files) lines += std::max<qint64>(file.Lines, 0);

  QList<const File*> sorted;
  sorted.reserve(files.size());
  for (const File& file : files) sorted.append(&file);
  std::sort(sorted.begin(), sorted.end(), [](const File* a, const File* b) {
    if (a->Lines != b->Lines) return a->Lines > b->Lines;
    return compareCodePoints(a->Path, b->Path) < 0;
  });

  struct Entry {
    QString path;
    double weight;
  };
  const qsizetype shown = std::min<qsizetype>(kLargest, sorted.size());
  QList<Entry> entries;
  entries.reserve(shown + 1);
  QHash<QString, QString> blobs;
  for (qsizetype i = 0; i < shown; ++i) {
    // An empty file weighs 1 so that it still gets an area, although it adds 0 to `lines`.
    entries.append({sorted[i]->Path, double(std::max<qint64>(sorted[i]->Lines, 1))});
    blobs.insert(sorted[i]->Path, sorted[i]->ID);
  }
  if (sorted.size() > kLargest) {
    double rest = 0;
    for (qsizetype i = kLargest; i < sorted.size(); ++i) rest += double(std::max<qint64>(sorted[i]->Lines, 1));
    entries.append({QString(), rest});
    // The remainder can outweigh single files: 200 files of 10 lines leave 40 of them in it, and
    // its weight of 400 moves it to the front.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
  }
  if (options.growth)
    for (const Entry& entry : entries) weights.insert(entry.path, qint64(entry.weight));

  QList<double> sizes;
  sizes.reserve(entries.size());
  for (const Entry& entry : entries) sizes.append(entry.weight);
  const QSizeF canvas = options.canvas();
  // The margins are 48 at the sides, 112 below and 166 above, which leaves 1824 × 802 of a 1920 ×
  // 1080 canvas.
  const QList<QRectF> rects = squarify(sizes, QRectF(48, 112, canvas.width() - 96, canvas.height() - 278));

  const qsizetype n = std::min(entries.size(), rects.size());
  tiles.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const QString& path = entries[i].path;
    QString label;
    if (!options.anonymous) label = path.isEmpty() ? QStringLiteral("Other files") : path;
    tiles.append({path, blobs.value(path), rects[i], label, directoryColor(path)});
  }
}
