#pragma once
// CodeMapLegend: the code map footer's key to the colours: "Low", six
// swatches of the score scale and "High"; or an owner's dot and name; or
// nothing. Painted in one widget; its text is the caption's.

#include <QColor>
#include <QString>
#include <QWidget>

class CodeMapLegend : public QWidget {
  Q_OBJECT

 public:
  explicit CodeMapLegend(QWidget* parent = nullptr);

  void showScale();
  void showOwner(const QColor& color, const QString& text);
  void showNothing();

  // The owner line; "" for the scale and for nothing.
  const QString& text() const { return text_; }
  bool showsScale() const { return mode_ == Mode::scale; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class Mode { nothing, scale, owner };
  void set(Mode mode, const QColor& color, const QString& text);

  Mode mode_ = Mode::nothing;
  QColor color_;
  QString text_;
};
