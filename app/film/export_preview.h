#pragma once
// PreviewBox: the export sheet's preview well, 360 × 265 on the night colour
// with corners of radius 10: the still scaled to fit, or a spinner while
// there is none.

#include <QImage>
#include <QWidget>

class Spinner;

class PreviewBox : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewBox(QWidget* parent = nullptr);

  void setStill(const QImage& still);
  const QImage& still() const { return still_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage still_;
  Spinner* spinner_;
};
