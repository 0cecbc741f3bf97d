#pragma once
// The look the pages give their long lists: no frame, no horizontal scroll
// bar, a transparent background, and hover tracking so a delegate can light
// the row and the button under the pointer. cursorIn() is that point, in the
// view's viewport, or (-1, -1) while the pointer is not over the row.

class QAbstractItemView;
class QPoint;
class QStyleOptionViewItem;

void plainList(QAbstractItemView* view);

QPoint cursorIn(const QStyleOptionViewItem& option, const QAbstractItemView& view);
