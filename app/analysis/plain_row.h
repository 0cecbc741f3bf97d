#pragma once
// PlainRow: a button without chrome whose label is a row of parts (texts,
// counts) laid out side by side; a click, Space or Return presses it. Only
// keyboard focus is drawn, as a faint band.

#include <QAbstractButton>
#include <QHBoxLayout>

class PlainRow : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PlainRow(QWidget* parent = nullptr);

  // Appends a part; it takes no mouse events of its own.
  void add(QWidget* part, int stretch = 0);
  void addStretch() { row_->addStretch(1); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QHBoxLayout* row_;
};
