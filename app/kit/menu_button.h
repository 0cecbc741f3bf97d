#pragma once
// MenuButton: a push button that opens a menu, its arrow drawn beside the
// text. Its size leaves the text the same margins as a plain button's; the
// style alone fits text and arrow edge to edge. Return does not press it in a
// dialog.

#include <QPushButton>

class MenuButton : public QPushButton {
 public:
  explicit MenuButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
};
