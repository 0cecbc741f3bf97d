/*
 * Makes a separator from a plain widget that fills itself with a palette colour.
 */
#include "kit/divider.h"

#include <QWidget>

QWidget* horizontalDivider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("divider"));
  line->setFixedHeight(1);
  // A plain child widget paints no background unless this is set.
  line->setAutoFillBackground(true);
  line->setBackgroundRole(QPalette::Mid);
  return line;
}
