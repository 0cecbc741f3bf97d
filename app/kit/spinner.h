#pragma once
// Spinner: a small indeterminate progress indicator; it turns only while shown.

#include <QTimer>
#include <QWidget>

class Spinner : public QWidget {
  Q_OBJECT

 public:
  explicit Spinner(int size = 16, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer timer_;
  int phase_ = 0;
};
