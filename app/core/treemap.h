#pragma once
// The squarified treemap and the two-column placement that the code map, the
// change network and the movie frames share. Pure: no state, any thread.
//
// squarify: one rectangle per weight, in the weights' order, areas in
// proportion to the weights, rows laid along the shorter side of what is still
// free. The weights are expected descending (a merged last entry may be
// larger) and are neither sorted nor checked. No gaps and no insets; rows go
// to the minimum-x or minimum-y edge, whatever way y grows on the caller's
// canvas. Empty for no weights or a width or height that is not above 0 (NaN
// included). Linear in the number of weights.
//
// peerPosition: node `index` of `count` in two columns of `size`: even nodes
// at 0.17 of the width, odd ones at 0.83, each column's nodes at the centres
// of equal bands of the full height.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

QList<QRectF> squarify(const QList<double>& weights, const QRectF& rect);

QPointF peerPosition(int index, int count, QSizeF size);
