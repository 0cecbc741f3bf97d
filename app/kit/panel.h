#pragma once
// Panel: the card look shared by the pages. It holds one content widget
// without padding of its own (callers pad their content) and draws behind it
// a rounded rectangle (radius 11) of the background at 65 % opacity, outlined
// 1 point wide in the secondary colour at 18 % opacity.

#include <QWidget>

class QPainter;

class Panel : public QWidget {
  Q_OBJECT

 public:
  explicit Panel(QWidget* content, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The card look drawn into `rect`, for delegates that paint cards themselves.
void paintPanel(QPainter& painter, const QRectF& rect, const QPalette& palette);

// Wraps `content` in the card look.
Panel* panel(QWidget* content);
