#pragma once
// Dot: a filled circle of one colour, as the pages mark a language or an author.

#include <QColor>
#include <QWidget>

class Dot : public QWidget {
  Q_OBJECT

 public:
  explicit Dot(const QColor& color = {}, int size = 8, QWidget* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};
