/*
 * Builds a button out of child labels and paints nothing itself but the hover and press wash. The
 * texts are set once in the constructor, while symbols and secondary colours depend on the
 * palette, so restyle sets them and is handed to followPalette.
 */
#include "shell/recent_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/paths.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

RecentRow::RecentRow(const QString& path, QWidget* parent) : QAbstractButton(parent), path_(path) {
  setObjectName(QStringLiteral("recent"));
  setToolTip(path);
  setCursor(Qt::PointingHandCursor);
  // Has Qt repaint the row when the pointer enters or leaves, which the wash in paintEvent relies
  // on.
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 5, 6, 5);
  row->setSpacing(12);
  folder_ = new QLabel;
  row->addWidget(folder_);

  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  name_ = new ElidedLabel(lastComponent(path));
  name_->setFont(fontFor(TextStyle::headline));
  place_ = new ElidedLabel(abbreviatedPath(path));
  place_->setFont(fontFor(TextStyle::caption));
  lines->addWidget(name_);
  lines->addWidget(place_);
  row->addLayout(lines, 1);

  chevron_ = new QLabel;
  row->addWidget(chevron_);
  // Mouse events pass through the labels to the button, so a press counts wherever on the row it
  // lands.
  for (QWidget* part : {static_cast<QWidget*>(folder_), static_cast<QWidget*>(name_),
                        static_cast<QWidget*>(place_), static_cast<QWidget*>(chevron_)})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  followPalette(this, [this] { restyle(); });
}

// Under the fixed vertical policy this is the row's height, while the width may grow.
QSize RecentRow::sizeHint() const { return layout()->sizeHint(); }

void RecentRow::restyle() {
  const qreal ratio = devicePixelRatioF();
  folder_->setPixmap(symbolPixmap(QStringLiteral("folder.fill"), 18, tint(palette()), ratio));
  chevron_->setPixmap(symbolPixmap(QStringLiteral("chevron.right"), 16, secondary(palette()), ratio));
  place_->setColor(secondary(palette()));
}


void RecentRow::paintEvent(QPaintEvent*) {
  // Plain style: nothing but a light wash while hovered or pressed.
  if (!underMouse() && !isDown()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor wash = secondary(palette());
  // Pressed wins over hovered: 22 % opacity against 12 %.
  wash.setAlphaF(isDown() ? 0.22f : 0.12f);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 7, 7);
  painter.fillPath(path, wash);
}
