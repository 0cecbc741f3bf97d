#pragma once
// The start of a selected period. The distant past stands for the whole
// history; an invalid date and time counts as the distant past too.

#include <QDateTime>

// 0001-01-01 00:00 UTC.
QDateTime distantPast();

bool isDistantPast(const QDateTime& cutoff);

// The cutoff in seconds since 1970, for comparing with Commit::Date.
qint64 cutoffSeconds(const QDateTime& cutoff);
