#pragma once
// The code map's animated change between two snapshots, drawn tile by tile:
// a tile whose path is in both moves and resizes, a new one fades in while
// growing from 0.6 of its size, an old one fades out while shrinking to 0.82,
// both about the tile's centre. A change that arrives while another is under
// way starts from what is drawn at that moment. Pure.

#include "core/code_map_tiles.h"

#include <QList>
#include <QRectF>

// One tile as it is drawn at a moment of a change.
struct TileFrame {
  Tile tile;           // rect is the frame before scaling
  double scale = 1;    // about the rect's centre
  double opacity = 1;

  QRectF drawn() const;
};

// The frames at rest: every tile at full size and opacity.
QList<TileFrame> restingFrames(const QList<Tile>& tiles);

// The frames at progress `t` (0 to 1, already eased) of the change from
// `from` to `to`: the tiles of `to` in their order, then those of `from`
// that have no match in `to`, still leaving. At t = 1 the leaving ones are
// gone.
QList<TileFrame> framesBetween(const QList<TileFrame>& from, const QList<Tile>& to, double t);

// Ease-in-out over 0 to 1 (the cubic Bézier 0.42, 0, 0.58, 1).
double easeInOut(double t);
