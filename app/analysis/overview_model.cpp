/*
 * Computes the dashboard's figures and holds the geometry of the heat map. The constructor reads
 * the index and report once, filling metrics, lists, bars, growth and heat; the chart window is
 * derived from the bars and so comes after them. Days are calendar days in local time, and lookups
 * go through DayStart to hit the same keys as the index.
 */
#include "analysis/overview_model.h"

#include "core/date_style.h"
#include "core/day.h"

#include <QCoreApplication>

#include <cmath>

namespace {

constexpr int shown = 6;  // languages, most changed files and recent commits
constexpr qint64 week = 7LL * 86400 * 1000;

// Integer division truncates toward zero, so times before 1970 need their own branch: -1 ms
// becomes second -1, not 0.
qint64 floorSeconds(qint64 msecs) { return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000); }

qint64 commitsOf(const Index& index, qint64 dayStart) {
  return index.days.value(DayStart::toDateTime(dayStart), 0);
}

// The cell from 0 to `count` − 1 at `position`, in cells; NaN counts as 0.
int along(double position, int count) {
  const double n = std::trunc(position);
  // The limit is applied to the double, before the cast, since converting an out-of-range double
  // to int is undefined.
  return n >= 1 ? int(std::min(n, double(count - 1))) : 0;
}

}  // namespace

QDateTime dayKey(qint64 msecs) {
  DayStart start;
  return DayStart::toDateTime(start(floorSeconds(msecs)));
}

qint64 nextDay(qint64 msecs) {
  const QDate day = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).date();
  // Stepping by date handles days of 23 or 25 hours at clock changes. The fixed 24 hours serve
  // only when no valid start is found.
  const QDateTime next = day.addDays(1).startOfDay(Qt::LocalTime);
  return next.isValid() ? next.toMSecsSinceEpoch() : msecs + 86400 * 1000;
}

QString commitsOn(const Index& index, qint64 msecs) {
  const qint64 commits = index.days.value(dayKey(msecs), 0);
  // Both values go into one arg call, so a percent sign in the date can't be taken for a
  // placeholder.
  return QCoreApplication::translate("Overview", "%1 · %2 commits")
      .arg(formatDate(floorSeconds(msecs), skeleton::abbreviated), QString::number(commits));
}

OverviewModel::OverviewModel(const Index& index, const Report& report, const QDateTime& cutoff,
                             const QDateTime& now) {
  metrics = {
      {QStringLiteral("Commits"), grouped(report.Commits.size())},
      {QStringLiteral("Tracked files"), grouped(report.Files.size())},
      {QStringLiteral("Physical lines"), grouped(index.physicalLines)},
      {QStringLiteral("Contributors"), grouped(index.authors.size())},
  };
  since = QStringLiteral("Since ") + date(index.earliest.get());
  last = QStringLiteral("Last commit ") +
         date(report.Commits.isEmpty() ? nullptr : &report.Commits.first());

  // The divisor 1.0 avoids dividing by zero in a report without files.
  const double files = report.Files.isEmpty() ? 1.0 : double(report.Files.size());
  for (int i = 0; i < std::min<int>(shown, index.languages.size()); ++i) {
    const LanguageCount& language = index.languages[i];
    languages.append({language.key, palette()[i], percent(double(language.value) / files)});
  }

  // Days without commits have no entry, so they get no bar; a day that starts exactly at the
  // cutoff is included.
  for (auto day = index.days.lowerBound(cutoff); day != index.days.end(); ++day) {
    const qint64 start = day.key().toMSecsSinceEpoch();
    const qint64 length = nextDay(start) - start;
    bars.append({start, start + qint64(std::llround(0.83 * double(length))), day.value()});
  }
  const qint64 end = bars.isEmpty() ? now.addDays(1).toMSecsSinceEpoch() : nextDay(bars.last().start);
  const qint64 first = bars.isEmpty() ? end : bars.first().start;
  // Opens on the last 90 days, or on the first bar if that is later. With a single bar the span is
  // one day, and the window below still shows a week. Without bars, first, start and end coincide.
  const qint64 start = std::max(QDateTime::fromMSecsSinceEpoch(end).addDays(-90).toMSecsSinceEpoch(), first);
  window = {first, start, end, std::max(end - start, week)};

  QList<qint64> lines;
  for (auto day = index.growth.lowerBound(cutoff); day != index.growth.end(); ++day) {
    growth.append({day.key().toMSecsSinceEpoch(), day.value()});
    lines.append(day.value());
  }
  growthRange = growthDomain(lines);

  heat.reserve(heat::cells);
  for (int i = 0; i < heat::cells; ++i) heat.append(commitsOf(index, heat::dayOf(i, now)));

  for (const QString& path : index.mostChanged())
    mostChanged.append({path, QString::number(index.stats.value(path).count())});
  for (int i = 0; i < std::min<int>(shown, report.Commits.size()); ++i)
    recent.append({report.Commits[i].Message, report.Commits[i].Hash});
}

namespace heat {

QRectF cell(int i, double width) {
  const double column = width / columns;
  // Cells run down each column: cell 10 is column 1, row 3, so at width 520 it sits at x 10, y 33
  // and is 8 wide.
  return {column * (i / rows), pitch * (i % rows), column - 2, 9};
}

// One commit gives 0.52, three give 0.86, and from four on the value is capped at 1.
double opacity(qint64 commits) { return commits > 0 ? std::min(0.17 * double(commits) + 0.35, 1.0) : 0.13; }

int cellAt(QPointF point, double width) {
  // The lower bound on the width prevents a division by zero before the canvas has a size.
  const int column = along(point.x() * columns / std::max(width, 1.0), columns);
  return column * rows + along(point.y() / pitch, rows);
}

qint64 dayOf(int i, const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  // Cell 363 adds 0 days and is today; cell 0 lies 363 days back.
  return today.addDays(i - (cells - 1)).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

}  // namespace heat
