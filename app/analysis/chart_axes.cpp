/*
 * Chooses round tick positions and draws value and date axes around a plot. plotArea reserves the
 * margins that the two draw functions write their labels into, so a chart must pass them the
 * rectangle it returns. countDomain and valueTicks share roundStep, which makes the top of a count
 * axis fall on a tick.
 */
#include "analysis/chart_axes.h"

#include "core/date_style.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <cmath>

#include "kit/appearance.h"
#include "kit/type_scale.h"

namespace {

constexpr double labelWidth = 40;
constexpr double labelHeight = 16;

// 1, 2 or 5 times a power of ten, at least `raw`.
double roundStep(double raw) {
  // Written as a negation so that NaN also ends here.
  if (!(raw > 0)) return 1;
  // For 37.5 the power is 10, and the candidates 10, 20, 50 give 50.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10 * power;
}

QColor faint(const QPalette& palette, float alpha) {
  QColor color = secondary(palette);
  color.setAlphaF(alpha);
  return color;
}

// Whole numbers below 1e15 fit a qint64 and are shown in full; others get four significant digits,
// so 0.123456 becomes 0.1235.
QString valueLabel(double value) {
  return value == std::floor(value) && std::abs(value) < 1e15 ? grouped(qint64(value))
                                                                : QString::number(value, 'g', 4);
}

}  // namespace

// A canvas 133 high leaves a plot from 4 to 117, with the date labels in the 16 below.
QRectF plotArea(const QRectF& canvas) {
  return canvas.adjusted(0, 4, -labelWidth, -labelHeight);
}

QList<double> valueTicks(const Domain& domain, int most, double least) {
  const double span = domain.upper - domain.lower;
  if (!(span > 0) || most < 1) return {domain.lower};
  // `most` bounds the steps, not the ticks: 0 to 40 with 4 gives step 10 and five ticks. `least`
  // set to 1 keeps counts whole.
  const double step = std::max(roundStep(span / most), least);
  QList<double> ticks;
  // Multiplying avoids accumulated rounding, and the small tolerance keeps a tick that lands on
  // the upper end.
  for (double n = std::ceil(domain.lower / step); n * step <= domain.upper + step * 1e-9; ++n)
    ticks.append(n * step);
  return ticks;
}

// A peak of 37 gives step 10 and an upper end of 40. Without commits the domain is still 0 to 1,
// so its span can be divided by.
Domain countDomain(qint64 peak) {
  if (peak < 1) return {0, 1};
  const double step = std::max(1.0, roundStep(double(peak) / 4));
  return {0, std::ceil(double(peak) / step) * step};
}

QList<DateTick> dateTicks(qint64 from, qint64 to, double width, double spacing) {
  QList<DateTick> ticks;
  if (to <= from || !(width > 0)) return ticks;
  const double perDay = width / (double(to - from) / 86400000.0);
  const QDate first = QDateTime::fromMSecsSinceEpoch(from).date();
  const QDate last = QDateTime::fromMSecsSinceEpoch(to).date();
  const auto add = [&](const QDate& day, const char* pattern) {
    const qint64 at = day.startOfDay().toMSecsSinceEpoch();
    // The first day usually begins before `from`, so its midnight is dropped here.
    if (at >= from && at <= to) ticks.append({at, formatDate(at / 1000, pattern)});
  };
  for (const int days : {1, 2, 7, 14}) {
    // At 20 pixels a day and a spacing of 60, steps of 1 and 2 days are too tight and 7 is taken.
    if (days * perDay < spacing) continue;
    for (QDate day = first; day <= last; day = day.addDays(1))
      if (day.toJulianDay() % days == 0) add(day, "MMMd");
    return ticks;
  }
  for (const int months : {1, 2, 3, 6, 12, 24, 60, 120}) {
    // The 120-month step is accepted at any spacing, so the loop always finds one.
    if (months * 30.4 * perDay < spacing && months < 120) continue;
    for (QDate day(first.year(), first.month(), 1); day <= last; day = day.addMonths(1)) {
      const int index = day.year() * 12 + day.month() - 1;
      // Counting months from year 0 puts quarterly ticks on January, April, July and October.
      // January shows the year instead of its name.
      if (index % months == 0) add(day, months >= 12 || day.month() == 1 ? "y" : "MMM");
    }
    return ticks;
  }
  return ticks;
}

void drawValueAxis(QPainter& painter, const QRectF& plot, const Domain& domain, const QPalette& palette,
                   double least) {
  const double span = domain.upper - domain.lower;
  if (!(span > 0)) return;
  painter.save();
  painter.setFont(fontFor(TextStyle::caption2, true));
  for (const double value : valueTicks(domain, 4, least)) {
    // Screen y grows downwards, so the lower end of the domain sits at the plot's bottom.
    const double y = plot.bottom() - (value - domain.lower) / span * plot.height();
    painter.setPen(QPen(faint(palette, 0.25f), 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(faint(palette, 1));
    painter.drawText(QRectF(plot.right() + 4, y - 8, labelWidth - 4, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     valueLabel(value));
  }
  painter.restore();
}

void drawDateAxis(QPainter& painter, const QRectF& plot, qint64 from, qint64 to, const QPalette& palette) {
  if (to <= from) return;
  painter.save();
  painter.setFont(fontFor(TextStyle::caption2));
  const double scale = plot.width() / double(to - from);
  for (const DateTick& tick : dateTicks(from, to, plot.width())) {
    const double x = plot.left() + double(tick.at - from) * scale;
    painter.setPen(QPen(faint(palette, 0.25f), 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 3));
    painter.setPen(faint(palette, 1));
    painter.drawText(QRectF(x + 2, plot.bottom() + 2, 80, labelHeight - 2), Qt::AlignLeft | Qt::AlignTop,
                     tick.label);
  }
  painter.restore();
}
