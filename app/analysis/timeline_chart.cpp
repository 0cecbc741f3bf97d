/*
 * Turns revisions into two lists, points by time and bar segments by month, and paints one of
 * them. setRows() does the grouping and finds the peaks once, so painting only maps values to
 * pixels. span() gives the time range to both paintEvent() and dateAt(), which keeps the date
 * reported under the pointer in step with the drawn axis. The setters store their state and ask
 * for a repaint.
 */
#include "analysis/timeline_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "analysis/chart_axes.h"
#include "kit/appearance.h"
#include "kit/colors.h"

namespace {

// Steps by the local calendar, not by a fixed number of days: 1 February leads to 1 March in any
// year, also across a clock change.
qint64 nextMonth(qint64 ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).addMonths(1).toMSecsSinceEpoch();
}

// A mark given as an area in square points, drawn as a circle of that area's side.
double diameter(double area) { return std::sqrt(area); }

}  // namespace

TimelineChart::TimelineChart(QWidget* parent) : QWidget(parent) {
  setFixedHeight(120);
  // Without tracking, move events would come only while a button is held, and hovering would
  // report no date.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TimelineChart::setRows(const QList<TimelineRow>& rows) {
  points_.clear();
  segments_.clear();
  peakLines_ = 0;
  peakMonth_ = 0;
  QHash<qint64, int> stacks;
  QHash<qint64, qint64> months;  // month start per whole day since 1970, as local time is slow to read
  const auto monthOf = [&months](qint64 ms) {
    const qint64 day = ms / 86'400'000;
    const auto known = months.constFind(day);
    if (known != months.cend()) return *known;
    const QDate local = QDateTime::fromMSecsSinceEpoch(ms).date();
    const qint64 month = QDateTime(QDate(local.year(), local.month(), 1), QTime(0, 0)).toMSecsSinceEpoch();
    // A day since 1970 spans two local dates at most: away from a month's
    // edges both lie in the same month, so the day may stand for it.
    if (local.day() > 2 && local.day() < 27) months.insert(day, month);
    return month;
  };
  // Oldest first, as the chart reads left to right.
  for (qsizetype i = rows.size() - 1; i >= 0; --i) {
    const TimelineRow& row = rows[i];
    // A row without a commit is skipped but still counted by i, so Point::row stays an index into
    // the given rows, which is what current_ is compared with.
    if (!row.commit) continue;
    const qint64 at = row.commit->Date * 1000;
    // A negative line count gives no point, yet the revision still adds a unit to its month below.
    if (row.revision.Lines >= 0) {
      points_.append({at, row.revision.Lines, i});
      peakLines_ = std::max(peakLines_, row.revision.Lines);
    }
    const qint64 month = monthOf(at);
    // The map holds the next free level of each month: the third revision met in a month gets
    // level 2 and raises the peak to at least 3.
    const int level = stacks[month]++;
    peakMonth_ = std::max(peakMonth_, level + 1);
    segments_.append({month, level, ownerColor(row.commit->Author)});
  }
  firstMonth_ = lastMonth_ = 0;
  // The scan does not rely on the rows being in date order. For firstMonth_, 0 means not set yet,
  // as a minimum taken from 0 would never rise to a real month.
  for (const Segment& segment : segments_) {
    if (firstMonth_ == 0 || segment.month < firstMonth_) firstMonth_ = segment.month;
    lastMonth_ = std::max(lastMonth_, segment.month);
  }
  update();
}

void TimelineChart::setCurrent(qsizetype current) {
  current_ = current;
  update();
}

void TimelineChart::setMonthly(bool monthly) {
  monthly_ = monthly;
  update();
}

// Leaves `to` above `from` in every case, so paintEvent() can divide by the difference. The
// monthly range runs to the end of the last month to leave room for its bar; without points the
// other view gets 0 to 1.
void TimelineChart::span(qint64& from, qint64& to) const {
  if (monthly_) {
    from = firstMonth_;
    to = nextMonth(lastMonth_);
    return;
  }
  from = points_.isEmpty() ? 0 : points_.first().at;
  to = points_.isEmpty() ? 1 : points_.last().at;
  for (const Point& point : points_) {
    from = std::min(from, point.at);
    to = std::max(to, point.at);
  }
  // Several revisions at the same instant end up here too; the widening puts them in the middle of
  // the plot.
  if (to <= from) {  // one point: a day either side
    from -= 86'400'000;
    to += 86'400'000;
  }
}

QDateTime TimelineChart::dateAt(double x) const {
  const QRectF plot = plotArea(rect());
  qint64 from = 0, to = 0;
  span(from, to);
  // Halfway across a span of 10 days gives `from` plus 5 days. Positions beside the plot give its
  // nearer end, and the lower bound of 1 avoids a division by zero when the plot has no width.
  const double fraction = std::clamp((x - plot.left()) / std::max(1.0, plot.width()), 0.0, 1.0);
  return QDateTime::fromMSecsSinceEpoch(from + qint64(std::llround(fraction * double(to - from))));
}

void TimelineChart::mouseMoveEvent(QMouseEvent* event) {
  if (plotArea(rect()).contains(event->position())) emit dateChanged(dateAt(event->position().x()));
  QWidget::mouseMoveEvent(event);
}

void TimelineChart::leaveEvent(QEvent* event) {
  emit dateChanged(std::nullopt);
  QWidget::leaveEvent(event);
}

void TimelineChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colors = palette();
  const QRectF plot = plotArea(rect());
  qint64 from = 0, to = 0;
  span(from, to);
  const double width = double(to - from);
  const auto xOf = [&](qint64 at) { return plot.left() + double(at - from) / width * plot.width(); };

  if (monthly_) {
    const Domain domain = countDomain(peakMonth_);
    drawValueAxis(painter, plot, domain, colors, 1);
    drawDateAxis(painter, plot, from, to, colors);
    // Height of one revision: a domain of 0 to 8 on a plot 80 high gives 10, and level 2 then
    // fills the band from 20 to 30 above the bottom.
    const double unit = plot.height() / (domain.upper - domain.lower);
    for (const Segment& segment : segments_) {
      const double left = xOf(segment.month);
      const double right = xOf(nextMonth(segment.month));
      // The gap is 2 on each side but at most a quarter of the month, so narrow months keep a
      // visible bar: a month 4 wide gets gaps of 1 and a bar of 2.
      const double inset = std::min(2.0, (right - left) / 4);
      const QRectF bar(left + inset, plot.bottom() - (segment.level + 1) * unit, std::max(1.0, right - left - 2 * inset),
                       unit);
      painter.fillRect(bar, segment.color);
    }
    return;
  }

  const Domain domain = countDomain(peakLines_);
  drawValueAxis(painter, plot, domain, colors, 1);
  if (!points_.isEmpty()) drawDateAxis(painter, plot, from, to, colors);
  const auto yOf = [&](qint64 lines) {
    return plot.bottom() - (double(lines) - domain.lower) / (domain.upper - domain.lower) * plot.height();
  };
  const QColor iris = Color::iris();
  // Many revisions share a pixel: each mark is drawn once per pixel it lands on.
  const auto samePixel = [](const QPointF& a, const QPointF& b) {
    return std::lround(a.x()) == std::lround(b.x()) && std::lround(a.y()) == std::lround(b.y());
  };
  if (points_.size() > 1) {
    QPainterPath line;
    QPointF last(xOf(points_.first().at), yOf(points_.first().lines));
    line.moveTo(last);
    for (const Point& point : points_) {
      const QPointF at(xOf(point.at), yOf(point.lines));
      // Compared with the last point kept, not with the revision before, so a slow drift still
      // adds a point once it reaches another pixel.
      if (samePixel(at, last)) continue;
      line.lineTo(at);
      last = at;
    }
    painter.setPen(QPen(iris, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
  }
  painter.setPen(Qt::NoPen);
  // An area of 14 gives a mark about 3.7 wide; the 65 used for the current revision gives about
  // 8.1.
  const double small = diameter(14);
  const Point* current = nullptr;
  painter.setBrush(iris);
  // Starts far outside any plot, so the first mark is not taken for a repeated one.
  QPointF drawn(-1e9, -1e9);
  for (const Point& point : points_) {
    // Held back until the loop is done: the small marks cannot cover it, and the pixel check
    // cannot drop it.
    if (point.row == current_) {
      current = &point;
      continue;
    }
    const QPointF at(xOf(point.at), yOf(point.lines));
    if (samePixel(at, drawn)) continue;
    painter.drawEllipse(at, small / 2, small / 2);
    drawn = at;
  }
  if (current) {
    const double large = diameter(65);
    painter.setBrush(systemColor(SystemColor::Orange, isDark(colors)));
    painter.drawEllipse(QPointF(xOf(current->at), yOf(current->lines)), large / 2, large / 2);
  }
}
