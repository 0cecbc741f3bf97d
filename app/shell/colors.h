#pragma once
// Color: the application's named colours. `iris` and `night` are the same in
// every appearance; the system colours have one value for light and one for
// dark, looked up by the appearance the caller is drawn in.

#include <QColor>

namespace Color {

// The accent of the pages and the dark appearance's tint.
QColor iris();
// The dark background of the main window, the start page and the movie preview.
QColor night();

enum class System {
  indigo, teal, orange, blue, pink, purple, mint, yellow, green, red, gray,
  label, secondaryLabel, windowBackground, controlBackground, separator,
};

QColor system(System name, bool dark);

}  // namespace Color
