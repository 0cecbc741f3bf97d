/*
 * Renders an icon by writing its ligature as text in the icon font. paint() does the drawing;
 * pixmap() goes through scaledPixmap(), which paints onto a transparent pixmap. No result is
 * cached here, so an engine without a colour reads the application palette anew at each paint.
 */
#include "kit/symbol_engine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "kit/symbols.h"

SymbolEngine::SymbolEngine(QString ligature, QColor color)
    : ligature_(std::move(ligature)), color_(std::move(color)) {}

void SymbolEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
  // A symbol name missing from the table arrives as an empty ligature and draws nothing.
  if (ligature_.isEmpty() || rect.isEmpty()) return;
  QFont glyphs(symbolFontFamily());
  glyphs.setPixelSize(std::min(rect.width(), rect.height()));
  // Keeps Qt from borrowing glyphs from other fonts when this one lacks them.
  glyphs.setStyleStrategy(QFont::NoFontMerging);
  QColor ink = color_.isValid() ? color_ : QGuiApplication::palette().color(QPalette::WindowText);
  if (mode == QIcon::Disabled) ink.setAlphaF(ink.alphaF() * 0.35f);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->setFont(glyphs);
  painter->setPen(ink);
  painter->drawText(rect, Qt::AlignCenter, ligature_);
  painter->restore();
}

QPixmap SymbolEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
  QPixmap result(size * scale);
  result.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixmap is altered and returned.
    QPainter painter(&result);
    paint(&painter, QRect(QPoint(0, 0), size * scale), mode, state);
  }
  // Set after painting, because the rectangle is already in device pixels: size 16 at scale 2
  // paints 32 pixels, and an earlier ratio would enlarge the drawing a second time.
  result.setDevicePixelRatio(scale);
  return result;
}

QIconEngine* SymbolEngine::clone() const { return new SymbolEngine(ligature_, color_); }

QString SymbolEngine::key() const { return QStringLiteral("SymbolEngine"); }
