#pragma once
// ElidedLabel: one line of plain text that shortens itself to its width,
// by default in the middle, so both ends of a path stay readable.

#include <QString>
#include <QWidget>

class ElidedLabel : public QWidget {
  Q_OBJECT

 public:
  explicit ElidedLabel(const QString& text = {}, Qt::TextElideMode mode = Qt::ElideMiddle,
                       QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  // What is drawn at the current width.
  QString shownText() const;
  void setColor(const QColor& color);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  Qt::TextElideMode mode_;
  QColor color_;
};
