/*
 * Builds a push button with an empty menu of its own for callers to fill.
 */
#include "kit/menu_button.h"

#include <QMenu>

MenuButton::MenuButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setMenu(new QMenu(this));  // owned by the button
}

QSize MenuButton::sizeHint() const { return QPushButton::sizeHint() + QSize(12, 0); }
