/*
 * Keeps one image and paints it centred on a dark rounded box. Setting the image also switches the
 * spinner child, so the two are not seen together.
 */
#include "film/export_preview.h"

#include "kit/colors.h"
#include "kit/spinner.h"

#include <QPainter>
#include <QPainterPath>

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent), spinner_(new Spinner(20, this)) {
  setFixedSize(360, 265);
}

void PreviewBox::setStill(const QImage& still) {
  still_ = still;
  spinner_->setVisible(still_.isNull());
  update();
}

void PreviewBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void PreviewBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 10, 10);
  painter.setClipPath(shape);
  painter.fillRect(rect(), Color::night());
  if (still_.isNull()) return;
  // The whole picture is kept in view: a 540 × 960 still is limited by the height, becomes about
  // 149 × 265 and leaves some 105 at each side.
  const QSizeF fitted = QSizeF(still_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  painter.drawImage(target, still_);
}
