#pragma once
// Appearance: what the "appearance" setting means for the main window. The
// scheme is the system's for exactly "System", dark for exactly "Dark" and
// light for anything else; the tint is iris for exactly "Dark", else indigo.
// The palettes are Fusion palettes built from the colour table.

#include <QColor>
#include <QPalette>
#include <QString>

enum class Scheme { system, dark, light };

struct Appearance {
  Scheme scheme = Scheme::dark;
  QColor tint;
};

Appearance appearanceFor(const QString& setting);

// Whether the scheme draws dark; the system scheme follows the desktop.
bool drawsDark(Scheme scheme);

// The desktop's colour-scheme preference when it can be read, else light.
bool desktopPrefersDark();

// A complete palette for one scheme and tint.
QPalette paletteFor(bool dark, const QColor& tint);

// The look of every window but the main one: the desktop's scheme and the
// default blue accent.
QPalette desktopPalette(bool dark);

// The secondary style of texts and strokes in a palette.
QColor secondary(const QPalette& palette);
// Whether a palette is a dark one.
bool isDark(const QPalette& palette);
// The tint a palette was built with.
QColor tint(const QPalette& palette);
