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
//
// The work is split in two: TileTree holds everything that does not depend
// on the rectangle (grouping, weights, order, colours) and is built once per
// set of files and settings; layOutTiles() then places it in a rectangle,
// which is what every frame of a zoom or a pan repeats.

#include "core/index.h"
#include "core/records.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <vector>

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

// The files under a prefix grouped folder by folder, each level's entries
// weighed and sorted. Immutable once built; cheap to move.
class TileTree {
 public:
  TileTree() = default;
  // `index` may be null (no stats, no owners).
  TileTree(const QList<File>& files, const Index* index, const TileSettings& settings, const QDateTime& now);

  struct Node {
    QString name;
    QString path;  // without a trailing "/"
    double weight = 0;
    bool folder = false;
    QColor color;              // files only
    qsizetype first = 0;       // children in `order`, sorted
    qsizetype count = 0;
  };

 private:
  friend QList<Tile> layOutTiles(const TileTree& tree, const QRectF& rect);
  std::vector<Node> nodes_;         // nodes_[0] is the prefix itself
  std::vector<qsizetype> order_;    // children of every node, node by node
  std::vector<double> tail_;        // per order_ position: the weight from it to its node's last child
};

// The tiles in drawing order: every tile before the tiles inside it, siblings
// in their sorted order.
QList<Tile> layOutTiles(const TileTree& tree, const QRectF& rect);
QList<Tile> layOutTiles(const QList<File>& files, const Index* index, const TileSettings& settings,
                        const QRectF& rect, const QDateTime& now);

// The blue-to-violet scale of the score modes, for s from 0 to 1.
QColor scoreColor(double s);
