#pragma once
// Row buttons: push buttons drawn inside an item delegate's row, so a long
// list offers buttons without a widget per row. They line up from the row's
// trailing edge, centred vertically; the same rectangles serve painting and
// hit testing, so what is drawn is what is clicked.

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

struct RowButton {
  QString text;    // "" for a symbol-only button
  QString symbol;  // "" for a text-only button
};

// The rectangles of `buttons`, in their order, placed right to left ending at
// `right`, vertically centred on `row`.
QList<QRect> rowButtonRects(const QList<RowButton>& buttons, const QRect& row, int right, const QFont& font);

// The index of the button under `point`, or -1.
int rowButtonAt(const QList<QRect>& rects, const QPoint& point);

// Draws the buttons in the style of the option's widget; `hovered` is lit.
void paintRowButtons(QPainter* painter, const QStyleOptionViewItem& option, const QList<RowButton>& buttons,
                     const QList<QRect>& rects, int hovered, const QFont& font);
