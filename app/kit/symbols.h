#pragma once
// Symbols: the one table from the symbol names the views use ("folder",
// "magnifyingglass", …) to the ligature names of the Material Icons font that
// is embedded in the program, and the icons drawn from it.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

// The Material ligature of a symbol name; empty for a name not in the table.
QString materialName(const QString& symbol);

// Every symbol name of the table, in table order.
QStringList symbolNames();

// The family of the embedded icon font, loaded on first use.
QString symbolFontFamily();

// An icon that draws the symbol's glyph in `color`, or, without a colour, in
// the application palette's text colour at the moment it is drawn.
QIcon symbol(const QString& name, const QColor& color = QColor());

// The glyph as a pixmap `size` pixels high, for labels.
QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal ratio = 1.0);
