#pragma once
// The code map's tiles: the files below a folder as nested squarified tiles
// for one layout rectangle. Each level groups the files by their next path
// component, weighs the groups by lines, bytes or commits, sorts them (larger
// first, equal weights in text order), merges the groups too small for 24
// square points into one "+ n more" entry and lays them out with squarify();
// folders large enough hold their children below a 23-point label band, at
// most six levels deep. File tiles are coloured by one of six modes; folder
// and merged tiles carry no colour of their own, so the view fills them in the
// current appearance without laying out again. Pure; `now` is passed in.

#include "index.h"
#include "records.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

struct Tile {
  QRectF rect;   // inset by 1.4 on every side, in the map's local coordinates
  QString name;  // path component, or "+ n more"
  QString path;  // prefix + name; "" for a merged tile
  double weight = 0;
  bool folder = false;
  QColor color;  // files only; invalid for folders and merged tiles
};

// What a layout depends on besides the files, the index and the rectangle.
struct TileSettings {
  QString revision;
  QString prefix;  // "" or a folder path ending in "/"
  int size = 0;    // 0 lines, 1 bytes, 2 commits
  int tint = 0;    // 0 frequency, 1 recency, 2 churn, 3 contributors, 4 language, 5 owner

  // "revision:size:tint:prefix"; never empty, as it always holds ":".
  QString key() const;
};

// The blue-to-violet scale of the score modes, for s from 0 to 1.
QColor scoreColor(double s);

// The tiles in drawing order: every tile before the tiles inside it, siblings
// in their sorted order. `index` may be null (no stats, no owners).
QList<Tile> layOutTiles(const QList<File>& files, const Index* index, const TileSettings& settings,
                        const QRectF& rect, const QDateTime& now);
