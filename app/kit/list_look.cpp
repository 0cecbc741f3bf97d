/*
 * Shared setup and small steps for item views whose rows a delegate draws. plainList() prepares
 * the view; cursorIn() and leftRelease() then give the delegate points to compare with what it
 * drew, and paintElidedLine() returns the height by which a caller can move down to its next line.
 */
#include "kit/list_look.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

void plainList(QAbstractItemView* view) {
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without tracking, moves would reach the view only while a mouse button is held.
  view->setMouseTracking(true);
  view->viewport()->setAttribute(Qt::WA_Hover);
  view->setAutoFillBackground(false);
  view->viewport()->setAutoFillBackground(false);
}

QPoint cursorIn(const QStyleOptionViewItem& option, const QAbstractItemView& view) {
  if (!(option.state & QStyle::State_MouseOver)) return {-1, -1};
  return view.viewport()->mapFromGlobal(QCursor::pos());
}

std::optional<QPoint> leftRelease(const QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return std::nullopt;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return std::nullopt;
  return mouse->position().toPoint();
}

int paintElidedLine(QPainter* painter, const QFont& font, const QColor& color, const QString& text, QPoint at,
                    int width) {
  // The new font and pen stay set on the painter; a caller that needs the old ones saves them
  // first.
  painter->setFont(font);
  painter->setPen(color);
  const QFontMetrics metrics(font);
  painter->drawText(QRect(at.x(), at.y(), width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(text, Qt::ElideRight, width));
  return metrics.height();
}
