#pragma once
// Text order of every ranking: ascending Unicode code points of the
// canonically composed (NFC) text, with no locale rules. Byte order for ASCII.

#include <QString>

// The NFC form of `text`; the same shared string when it is already composed
// for certain (every character below U+0300), so the common case costs no copy.
QString composed(const QString& text);

// Code-point order of two texts taken as they are (callers compose first).
int compareCodePoints(QStringView a, QStringView b);

// True when `a` goes before `b` in text order.
bool textBefore(const QString& a, const QString& b);
