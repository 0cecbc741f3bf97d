#pragma once
// Values every page shares: the chart colours, an author's colour, a
// commit's date text, counts and shares as the user's locale writes them, the
// growth chart's range and the activity strip's buckets. All pure; the
// constant tables are built once, thread-safely.

#include "core/records.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <optional>

// The named system colours (light and dark values).
enum class SystemColor {
  Red,
  Orange,
  Yellow,
  Green,
  Mint,
  Teal,
  Cyan,
  Blue,
  Indigo,
  Purple,
  Pink,
  Brown,
  Gray
};
QColor systemColor(SystemColor name, bool dark = false);

// The eight chart colours: indigo, teal, orange, blue, pink, purple, mint, yellow.
const QList<QColor>& palette();

// The stable colour of an author (djb2 hash of the UTF-8 text picks the hue);
// system gray for none.
QColor ownerColor(const std::optional<QString>& author);

// A commit's instant as an abbreviated date; "—" for none.
QString date(const Commit* commit);
QString date(const std::optional<Commit>& commit);

// An integer with the locale's digit grouping ("12,345" in English).
QString grouped(qint64 value);
// A share (0.1234) as a percentage with one fraction digit ("12.3%").
QString percent(double share);
// A tooltip that shows `text` (a path, a commit message) as it is, even where
// it looks like markup, which a tooltip would otherwise render.
QString plainTip(const QString& text);

struct Domain {
  double lower = 0;
  double upper = 1;
};

// The vertical range of the growth chart, padded and rounded to a power of
// ten; never below 0 for data without negative values.
Domain growthDomain(const QList<qint64>& values);

// Max-pooling of a series into at most `width` buckets (never below 0).
QList<qint64> activityBuckets(const QList<qint64>& series, qint64 width);
