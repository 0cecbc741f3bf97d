#pragma once
// ChartAxes: the plain axes that the page's chart canvases share: a plot
// rectangle with room for value labels on the trailing side and date labels
// below, value ticks at round steps, date ticks at day or month starts.
// Times are milliseconds since 1970.

#include "core/presentation.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QPalette;

struct DateTick {
  qint64 at = 0;
  QString label;
};

// The plot inside a canvas of `size`, leaving room for the labels.
QRectF plotArea(const QRectF& canvas);

// Round values from the domain's lower to upper end, at most about `most`,
// at least `least` apart (1 for counts).
QList<double> valueTicks(const Domain& domain, int most = 4, double least = 0);

// Local day or month starts in [from, to], spaced at least `spacing` points
// apart on a plot `width` points wide for the span [from, to].
QList<DateTick> dateTicks(qint64 from, qint64 to, double width, double spacing = 64);

// Grid lines with their labels, in the secondary colour.
void drawValueAxis(QPainter& painter, const QRectF& plot, const Domain& domain, const QPalette& palette,
                   double least = 0);
void drawDateAxis(QPainter& painter, const QRectF& plot, qint64 from, qint64 to, const QPalette& palette);

// The domain 0 to a round value at or above `peak` (at least 1).
Domain countDomain(qint64 peak);
