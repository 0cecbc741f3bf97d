#include "kit/list_look.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QStyleOptionViewItem>

void plainList(QAbstractItemView* view) {
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setMouseTracking(true);
  view->viewport()->setAttribute(Qt::WA_Hover);
  view->setAutoFillBackground(false);
  view->viewport()->setAutoFillBackground(false);
}

QPoint cursorIn(const QStyleOptionViewItem& option, const QAbstractItemView& view) {
  if (!(option.state & QStyle::State_MouseOver)) return {-1, -1};
  return view.viewport()->mapFromGlobal(QCursor::pos());
}
