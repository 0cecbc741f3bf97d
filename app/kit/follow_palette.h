#pragma once
// Styling that follows the appearance. followColor keeps one colour role of a
// widget's own palette at a colour picked from that palette, now and after
// every palette change that reaches the widget; the pick reads other roles
// only (secondary() reads PlaceholderText), never the role it sets.
// followPalette runs a restyle now and after every palette change, for
// pixmaps, icons and item colours that are drawn once. Both live as long as
// the widget.

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

using ColorPick = std::function<QColor(const QPalette&)>;

void followColor(QWidget* widget, ColorPick pick, QPalette::ColorRole role = QPalette::WindowText);
void followPalette(QWidget* widget, std::function<void()> restyle);
