#pragma once
// A drawn progress bar for delegates: a rounded track in the secondary
// colour at 20 % opacity and over it, from the leading end, the share
// (clamped to 0–1) in `fill`; never shorter than it is thick.

#include <QColor>
#include <QRectF>

class QPainter;
class QPalette;

void paintTrackBar(QPainter& painter, const QRectF& track, double share, const QColor& fill,
                   const QPalette& palette);
