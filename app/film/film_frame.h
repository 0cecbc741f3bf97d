#pragma once
// FilmFrame: one sampled snapshot laid out on the film canvas: its 160
// largest files (by lines, ties by path in code-point order) and, beyond
// them, one "Other files" tile weighing the rest, as a squarified treemap
// coloured by top-level directory. Built from its arguments alone, on any
// thread. A growth frame also carries every tile's weight, and the growth
// film later moves its tiles (see growth_film.h).

#include "core/records.h"
#include "film/film_options.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

struct FilmFrame {
  struct Tile {
    QString path;   // "" for the remainder tile
    QString blob;   // "" for the remainder tile
    QRectF rect;    // on the film canvas, before any inset
    QString label;  // "" draws nothing
    QColor color;
  };

  static constexpr int kLargest = 160;

  QList<Tile> tiles;             // descending weight
  QHash<QString, qint64> weights;  // growth mode only; the remainder under ""
  QString date;
  qint64 lines = 0;              // the whole snapshot, negative counts as 0
  qint64 count = 0;              // files of the whole snapshot
  int position = 0;

  FilmFrame() = default;
  FilmFrame(const QList<File>& files, const QDateTime& day, int position, const FilmOptions& options);
};

// The colour of a path's top-level directory (its own name at the top level,
// "" for the remainder tile): one of six, by a small hash of its UTF-8 bytes.
QColor directoryColor(const QString& path);
