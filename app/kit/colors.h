#pragma once
// Color: the shell's own colours. `iris` and `night` are the same in every
// appearance; the interface roles (texts, backgrounds, lines) have one value
// for light and one for dark. The named hue colours are core's systemColor().

#include <QColor>

namespace Color {

// The accent of the pages and the dark appearance's tint.
QColor iris();
// The dark background of the main window, the start page and the movie preview.
QColor night();

enum class Role { label, secondaryLabel, windowBackground, controlBackground, separator };

QColor role(Role name, bool dark);

}  // namespace Color
