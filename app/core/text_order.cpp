/*
 * Composes both texts unless all their units lie below U+0300, then lets the first differing unit
 * decide by its rank.
 */
#include "core/text_order.h"

#include <algorithm>

namespace {

bool surelyComposed(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

}  // namespace

QString composed(const QString& text) {
  if (surelyComposed(text)) return text;
  return text.normalized(QString::NormalizationForm_C);
}

int compareCodePoints(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = a[i].unicode();
    const char16_t y = b[i].unicode();
    // U+FF5E ranks 0xF75E and the surrogate 0xD83D ranks 0xF83D, so U+FF5E goes first.
    if (x != y) return codePointRank(x) < codePointRank(y) ? -1 : 1;
  }
  // With no difference found, the shorter text goes first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool textBefore(const QString& a, const QString& b) {
  if (surelyComposed(a) && surelyComposed(b)) return compareCodePoints(a, b) < 0;
  return compareCodePoints(composed(a), composed(b)) < 0;
}
