/*
 * Turns raw values into what pages display. Named colours come from one table of light and dark
 * pairs, and the chart palette takes its light values; an author's colour is computed from the
 * name instead. The chart helpers reduce a series to an axis range or to a limited number of
 * peaks.
 */
#include "core/presentation.h"

#include "core/date_style.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <cmath>

QColor systemColor(SystemColor name, bool dark) {
  struct Pair {
    QRgb light;
    QRgb dark;
  };
  // Indexed by the enum's value, so the rows must stay in the order of SystemColor.
  static const Pair table[] = {
      {qRgb(255, 59, 48), qRgb(255, 69, 58)},      // red
      {qRgb(255, 149, 0), qRgb(255, 159, 10)},     // orange
      {qRgb(255, 204, 0), qRgb(255, 214, 10)},     // yellow
      {qRgb(40, 205, 65), qRgb(50, 215, 75)},      // green
      {qRgb(0, 199, 190), qRgb(102, 212, 207)},    // mint
      {qRgb(89, 173, 196), qRgb(106, 196, 220)},   // teal
      {qRgb(85, 190, 240), qRgb(90, 200, 245)},    // cyan
      {qRgb(0, 122, 255), qRgb(10, 132, 255)},     // blue
      {qRgb(88, 86, 214), qRgb(94, 92, 230)},      // indigo
      {qRgb(175, 82, 222), qRgb(191, 90, 242)},    // purple
      {qRgb(255, 45, 85), qRgb(255, 55, 95)},      // pink
      {qRgb(162, 132, 94), qRgb(172, 142, 104)},   // brown
      {qRgb(142, 142, 147), qRgb(152, 152, 157)},  // gray
  };
  const Pair& pair = table[static_cast<int>(name)];
  return QColor::fromRgb(dark ? pair.dark : pair.light);
}

const QList<QColor>& palette() {
  static const QList<QColor> colors = {
      systemColor(SystemColor::Indigo), systemColor(SystemColor::Teal),
      systemColor(SystemColor::Orange), systemColor(SystemColor::Blue),
      systemColor(SystemColor::Pink),   systemColor(SystemColor::Purple),
      systemColor(SystemColor::Mint),   systemColor(SystemColor::Yellow),
  };
  return colors;
}

QColor ownerColor(const std::optional<QString>& author) {
  if (!author) return systemColor(SystemColor::Gray);
  quint64 hash = 5381;
  // Overflow wraps harmlessly in unsigned arithmetic, and the quint8 cast gives the same hue
  // whether char is signed or not. For "A" the hash is 5381 * 33 + 65 = 177638, which makes the
  // hue 158 degrees.
  for (const char byte : author->toUtf8()) hash = hash * 33 + quint8(byte);
  return QColor::fromHsvF(float(hash % 360) / 360.0f, 0.64f, 0.76f, 1.0f);
}

QString date(const Commit* commit) {
  if (!commit) return QStringLiteral("\u2014");
  return formatDate(commit->Date, skeleton::abbreviated);
}

QString date(const std::optional<Commit>& commit) { return date(commit ? &*commit : nullptr); }

QString grouped(qint64 value) { return QLocale().toString(value); }

QString percent(double share) {
  const QLocale locale;
  return locale.toString(share * 100, 'f', 1) + locale.percent();
}

QString plainTip(const QString& text) {
  if (!text.contains(u'<')) return text;
  // The paragraph tag makes the tooltip render as rich text, where the escaped characters appear
  // as typed; pre-wrap keeps line breaks and runs of spaces.
  return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

// Values from 100 to 200 get a pad of 10 and a step of 10, hence the range 90 to 210.
Domain growthDomain(const QList<qint64>& values) {
  if (values.isEmpty()) return {0, 1};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double lo = double(*low);
  const double hi = double(*high);
  double pad = hi == lo ? std::abs(lo) * 0.05 : (hi - lo) * 0.1;
  // A flat series at 0 has no pad, and log10(0) is not finite. With a pad of 1 it spans -1 to 1,
  // and the clamp below raises the lower end to 0.
  if (pad < 1) pad = 1;
  const double step = std::pow(10.0, std::floor(std::log10(pad)));
  double lower = step * std::floor((lo - pad) / step);
  if (lower < 0 && lo >= 0) lower = 0;
  const double upper = step * std::ceil((hi + pad) / step);
  return {lower, upper};
}

QList<qint64> activityBuckets(const QList<qint64>& series, qint64 width) {
  const qint64 length = series.size();
  // Never more buckets than values, so each bucket receives at least one; an empty series or a
  // width below 1 gives no buckets.
  const qint64 n = std::min(length, width);
  if (n < 1) return {};
  QList<qint64> buckets(n, 0);
  for (qint64 i = 0; i < length; ++i) {
    // Spreads the values evenly in order: five values in two buckets go to 0, 0, 0, 1, 1.
    qint64& bucket = buckets[(i * n) / length];
    bucket = std::max(bucket, series[i]);
  }
  return buckets;
}
