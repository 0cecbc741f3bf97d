#pragma once
// The one type scale of the application: every text style the pages name,
// as a font built from the application's font with a fixed pixel size.

#include <QFont>

enum class TextStyle {
  largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption,
  caption2,
};

// The font of a text style; `monospaced` swaps in the fixed-pitch family at the same size.
QFont fontFor(TextStyle style, bool monospaced = false);

// The same font at a different weight.
QFont fontFor(TextStyle style, QFont::Weight weight);
