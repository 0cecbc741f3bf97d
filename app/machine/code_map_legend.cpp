/*
 * Draws the code map's colour key by hand in a small fixed-size widget. The three show calls all
 * go through set, which stores the new state and asks for a new layout and a repaint. sizeHint and
 * paintEvent then read that same state, so their widths and gaps must be kept in step.
 */
#include "machine/code_map_legend.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include "kit/appearance.h"
#include "kit/type_scale.h"

namespace {

constexpr int swatches = 6;
constexpr double swatchWidth = 14;
constexpr double swatchHeight = 9;
constexpr double gap = 6;

QString low() { return QCoreApplication::translate("CodeMap", "Low"); }
QString high() { return QCoreApplication::translate("CodeMap", "High"); }

}  // namespace

CodeMapLegend::CodeMapLegend(QWidget* parent) : QWidget(parent) {
  setFont(fontFor(TextStyle::caption));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CodeMapLegend::showScale() { set(Mode::scale, {}, {}); }
void CodeMapLegend::showOwner(const QColor& color, const QString& text) { set(Mode::owner, color, text); }
void CodeMapLegend::showNothing() { set(Mode::nothing, {}, {}); }

void CodeMapLegend::set(Mode mode, const QColor& color, const QString& text) {
  if (mode == mode_ && color == color_ && text == text_) return;
  mode_ = mode;
  color_ = color;
  text_ = text;
  // The hint depends on the mode and the text, so the layout must ask again; update alone would
  // repaint at the old size.
  updateGeometry();
  update();
}

QSize CodeMapLegend::sizeHint() const {
  const QFontMetricsF metrics(font());
  const double h = std::max(metrics.height(), swatchHeight);
  switch (mode_) {
    case Mode::scale:
      // toSize rounds to the nearest integer, so the extra pixel keeps the text from being cut:
      // 100.4 becomes 100, then 101.
      return QSizeF(metrics.horizontalAdvance(low()) + gap + swatches * swatchWidth + gap +
                        metrics.horizontalAdvance(high()),
                    h)
          .toSize() + QSize(1, 0);
    case Mode::owner:
      return QSizeF(9 + gap + metrics.horizontalAdvance(text_), h).toSize() + QSize(1, 0);
    case Mode::nothing:
      break;
  }
  return {0, int(h)};
}

void CodeMapLegend::paintEvent(QPaintEvent*) {
  if (mode_ == Mode::nothing) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(font());
  const double mid = height() / 2.0;
  // drawText takes a baseline; with ascent 10 and descent 4 it lies 3 below the middle, which
  // centres the text.
  const double baseline = mid + (metrics.ascent() - metrics.descent()) / 2;
  p.setPen(secondary(palette()));
  if (mode_ == Mode::scale) {
    double x = 0;
    p.drawText(QPointF(x, baseline), low());
    x += metrics.horizontalAdvance(low()) + gap;
    for (int i = 0; i < swatches; ++i) {
      // Across the swatches the hue runs from 0.61 to 0.75 and the brightness from 0.44 to 0.93.
      p.fillRect(QRectF(x, mid - swatchHeight / 2, swatchWidth, swatchHeight),
                 QColor::fromHsvF(0.61 + 0.028 * i, 0.65, 0.44 + 0.098 * i));
      x += swatchWidth;
    }
    p.drawText(QPointF(x + gap, baseline), high());
    return;
  }
  p.setBrush(color_);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(0, mid - 4.5, 9, 9));
  p.setPen(secondary(palette()));
  p.drawText(QPointF(9 + gap, baseline), text_);
}
