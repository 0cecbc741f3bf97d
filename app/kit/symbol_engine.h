#pragma once
// SymbolEngine: draws one glyph of the embedded icon font, centred in the
// requested rectangle and as high as it, for every size the icon is asked for.
// Disabled icons draw at reduced opacity.

#include <QColor>
#include <QIconEngine>
#include <QString>

class SymbolEngine : public QIconEngine {
 public:
  SymbolEngine(QString ligature, QColor color);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
  QIconEngine* clone() const override;
  QString key() const override;

 private:
  QString ligature_;
  QColor color_;  // invalid: the application's text colour
};
