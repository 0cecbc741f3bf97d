#pragma once
// OverviewModel: what the dashboard shows, computed from the index, the
// report, the period start and the current time. Pure and cheap (a few
// hundred map lookups), so the page rebuilds it on every refresh instead of
// caching it. Times are milliseconds since 1970; days are starts of local
// calendar days, found the way the index keys them.

#include "core/index.h"
#include "core/presentation.h"
#include "core/records.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>

struct Metric {
  QString label;
  QString value;
};

struct LanguageRow {
  QString name;
  QColor color;
  QString share;
};

// One day of the activity chart: its bar covers 0.83 of the day.
struct ActivityBar {
  qint64 start = 0;
  qint64 end = 0;
  qint64 commits = 0;
};

// The activity chart's time axis: it can scroll over [first, last] and opens
// with `start` at its leading edge, showing `visible` milliseconds.
struct ActivityWindow {
  qint64 first = 0;
  qint64 start = 0;
  qint64 end = 0;
  qint64 visible = 0;

  qint64 last() const { return std::max(end, start + visible); }
};

struct GrowthPoint {
  qint64 day = 0;
  qint64 lines = 0;
};

struct ChangedFile {
  QString path;
  QString count;
};

struct RecentCommit {
  QString message;
  QString hash;
};

struct OverviewModel {
  QList<Metric> metrics;
  QString since;
  QString last;
  QList<LanguageRow> languages;  // at most six
  QList<ActivityBar> bars;       // the period's days, ascending
  ActivityWindow window;
  QList<GrowthPoint> growth;  // the period's days, ascending
  Domain growthRange;
  QList<qint64> heat;  // commits of each of the 364 days ending today, oldest first
  QList<ChangedFile> mostChanged;
  QList<RecentCommit> recent;  // the six newest commits

  OverviewModel(const Index& index, const Report& report, const QDateTime& cutoff,
                const QDateTime& now = QDateTime::currentDateTime());
};

// The start of the local day holding `msecs`, as the index keys days.
QDateTime dayKey(qint64 msecs);
// The local calendar day after the one that starts at `msecs`; not always 24 hours later.
qint64 nextDay(qint64 msecs);

// "Dec 21, 2026 · 3 commits" for the day holding `msecs`.
QString commitsOn(const Index& index, qint64 msecs);

namespace heat {
inline constexpr int cells = 364;
inline constexpr int columns = 52;
inline constexpr int rows = 7;
inline constexpr double pitch = 11;  // row height, cell and gap
inline constexpr double height = rows * pitch;

// Cell `i` on a canvas `width` wide.
QRectF cell(int i, double width);
// Fill opacity for `commits`: the chart colour from one commit on, the
// secondary colour at 0.13 without.
double opacity(qint64 commits);
// The cell under a point: a point in a gap counts for the cell to its left or
// above; points beyond the canvas on any side count for the nearest edge cell.
int cellAt(QPointF point, double width);
// The start of the day of cell `i`, today being cell 363.
qint64 dayOf(int i, const QDateTime& now = QDateTime::currentDateTime());
}  // namespace heat
