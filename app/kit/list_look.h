#pragma once
// The look the pages give their long lists: no frame, no horizontal scroll
// bar, a transparent background, and hover tracking so a delegate can light
// the row and the button under the pointer. cursorIn() is that point, in the
// view's viewport, or (-1, -1) while the pointer is not over the row.
// leftRelease() and paintElidedLine() are the two steps every row delegate
// takes: where a click ended, and one line of text cut to its width.

#include <QPoint>

#include <optional>

class QAbstractItemView;
class QColor;
class QEvent;
class QFont;
class QPainter;
class QString;
class QStyleOptionViewItem;

void plainList(QAbstractItemView* view);

QPoint cursorIn(const QStyleOptionViewItem& option, const QAbstractItemView& view);

// Where a left button was released, for a delegate's editorEvent; none for any other event.
std::optional<QPoint> leftRelease(const QEvent* event);

// Draws `text` in one line at `at` (its top left), cut at its end to `width`;
// returns the line's height.
int paintElidedLine(QPainter* painter, const QFont& font, const QColor& color, const QString& text, QPoint at,
                    int width);
