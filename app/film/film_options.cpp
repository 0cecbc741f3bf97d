/*
 * Spreads sample positions evenly over the range and writes the settings out as text.
 */
#include "film/film_options.h"

#include <cmath>

QList<int> FilmOptions::indices() const {
  if (start >= end) return {start};
  const int span = end - start;
  // Capping at the span keeps steps at 1 or more, so rounding repeats no position: 10 seconds over
  // a span of 100 give 40 steps of 2.5.
  const int count = std::max(1, std::min(4 * seconds, span));
  QList<int> result;
  result.reserve(count + 1);
  for (int i = 0; i <= count; ++i)
    result.append(start + int(std::lround(double(span) * i / count)));
  return result;
}

QString FilmOptions::key() const {
  return QStringLiteral("FilmOptions(start: %1, end: %2, seconds: %3, edge: %4, ratio: %5, anonymous: %6, growth: %7)")
      .arg(start)
      .arg(end)
      .arg(seconds)
      .arg(edge)
      .arg(ratio)
      .arg(anonymous ? QStringLiteral("true") : QStringLiteral("false"))
      .arg(growth ? QStringLiteral("true") : QStringLiteral("false"));
}
