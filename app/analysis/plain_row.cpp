/*
 * Makes one button out of a row of child widgets: the parts let the mouse through to the row, and
 * the row takes its size from their layout.
 */
#include "analysis/plain_row.h"

#include <QKeyEvent>
#include <QPainter>

PlainRow::PlainRow(QWidget* parent) : QAbstractButton(parent), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(0, 0, 0, 0);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PlainRow::add(QWidget* part, int stretch) {
  part->setAttribute(Qt::WA_TransparentForMouseEvents);
  row_->addWidget(part, stretch);
}

QSize PlainRow::sizeHint() const { return row_->sizeHint(); }

QSize PlainRow::minimumSizeHint() const { return row_->minimumSize(); }

void PlainRow::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter painter(this);
  QColor band = palette().color(QPalette::Highlight);
  band.setAlphaF(0.18f);
  painter.fillRect(rect(), band);
}

void PlainRow::keyPressEvent(QKeyEvent* event) {
  // Space is left to the base class; click() makes Return and the keypad's Enter emit the same
  // signals as a mouse press.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}
