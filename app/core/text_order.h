#pragma once
// Text order of every ranking: ascending Unicode code points of the
// canonically composed (NFC) text, with no locale rules. Byte order for ASCII.

#include <QString>

// The NFC form of `text`; the same shared string when it is already composed
// for certain (every character below U+0300), so the common case costs no copy.
QString composed(const QString& text);

// Code-point order of two texts taken as they are (callers compose first).
int compareCodePoints(QStringView a, QStringView b);

// A UTF-16 unit's place in that order. UTF-16 order differs from code-point
// order only where a surrogate meets a unit from U+E000 up; shifting both
// ranges restores code-point order.
inline char32_t codePointRank(char16_t unit) {
  if (unit < 0xD800) return unit;
  if (unit >= 0xE000) return unit - 0x800;
  return unit + 0x2000;
}

// True when `a` goes before `b` in text order.
bool textBefore(const QString& a, const QString& b);
