/*
 * Gives each text style a pixel size and a weight and sets them on the application font or the
 * system's fixed-width font, so the family comes from there and the size from the table. The
 * overload with a weight takes the style's font and replaces only the weight: title2 in bold stays
 * 17 pixels high.
 */
#include "kit/type_scale.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

struct Entry {
  int pixels;
  QFont::Weight weight;
};

Entry entry(TextStyle style) {
  switch (style) {
    case TextStyle::largeTitle: return {26, QFont::Normal};
    case TextStyle::title: return {22, QFont::Normal};
    case TextStyle::title2: return {17, QFont::Normal};
    case TextStyle::title3: return {15, QFont::Normal};
    case TextStyle::headline: return {13, QFont::DemiBold};
    case TextStyle::body: return {13, QFont::Normal};
    case TextStyle::callout: return {12, QFont::Normal};
    case TextStyle::subheadline: return {11, QFont::Normal};
    case TextStyle::footnote: return {10, QFont::Normal};
    case TextStyle::caption: return {10, QFont::Normal};
    case TextStyle::caption2: return {10, QFont::Normal};
  }
  // Reached only by a value outside the listed styles, which then looks like body text.
  return {13, QFont::Normal};
}

}  // namespace

QFont fontFor(TextStyle style, bool monospaced) {
  const Entry e = entry(style);
  QFont result = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
  // Replaces whatever size the base font came with, in points or pixels.
  result.setPixelSize(e.pixels);
  result.setWeight(e.weight);
  return result;
}

QFont fontFor(TextStyle style, QFont::Weight weight) {
  QFont result = fontFor(style);
  result.setWeight(weight);
  return result;
}
