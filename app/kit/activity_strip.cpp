/*
 * Turns a list of counts into bar rectangles and a cursor, then paints them. stripGeometry() does
 * all the arithmetic from the values, step and size, and paintEvent() calls it afresh each time,
 * so a resize or a new step needs no cached state to be updated.
 */
#include "kit/activity_strip.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "kit/appearance.h"
#include "kit/colors.h"
#include "core/presentation.h"

StripGeometry stripGeometry(const QList<qint64>& values, qint64 step, double width, double height) {
  StripGeometry result;
  // At most one bucket per 4 points.
  const auto limit = static_cast<qint64>(width * 0.25);
  const QList<qint64> b = activityBuckets(values, limit);
  // No buckets means no cursor either, which paintEvent() takes as the sign to draw nothing.
  if (b.empty()) return result;

  const qint64 peak = *std::max_element(b.begin(), b.end());
  // A peak of at least 1 keeps the scale above zero when all values are 0.
  const double scale = std::log(1.0 + static_cast<double>(std::max<qint64>(peak, 1)));
  const double n = static_cast<double>(b.size());
  const double pitch = width / n;
  const double bar = std::max(pitch - 1.0, 1.0);
  const double count = static_cast<double>(values.size());
  // Steps span the full width: with 5 values and a width of 400, step 2 lies at 200. Fewer than
  // two values would make the divisor zero or negative.
  const double cursor = values.size() < 2 ? width * static_cast<double>(step)
                                          : width * static_cast<double>(step) / (count - 1.0);

  result.bars.reserve(static_cast<size_t>(b.size()));
  for (qsizetype k = 0; k < b.size(); ++k) {
    // Logarithmic, so small commits stay visible beside a huge one. At height 36 and peak 100, a
    // value of 0 gives 2, 9 gives about 18 and 100 gives 34.
    const double h = (height - 4.0) * std::log(1.0 + static_cast<double>(b[k])) / scale + 2.0;
    const double x = pitch * static_cast<double>(k);
    result.bars.push_back({QRectF(x, height - h, bar, h), x <= cursor});
  }
  // Pulled in by its own width, as the last step would otherwise put it just outside the strip.
  result.cursor = QRectF(std::min(width - 2.0, cursor), 0.0, 2.0, height);
  return result;
}

ActivityStrip::ActivityStrip(QList<qint64> values, qint64 step, QWidget* parent)
    : QWidget(parent), values_(std::move(values)), step_(step) {
  setFixedHeight(36);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setToolTip(QStringLiteral("Files changed per commit · peak per interval"));
  // The bars leave gaps, so Qt has to paint the background first.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ActivityStrip::setStep(qint64 step) {
  if (step == step_) return;
  step_ = step;
  update();
}

void ActivityStrip::paintEvent(QPaintEvent*) {
  const StripGeometry geometry = stripGeometry(values_, step_, width(), height());
  if (!geometry.cursor) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Read from the palette at each paint, so a changed palette shows at the next one.
  QColor rest = secondary(palette());
  rest.setAlphaF(0.35f);
  for (const StripBar& bar : geometry.bars) {
    QPainterPath path;
    path.addRoundedRect(bar.rect, 1, 1);
    painter.fillPath(path, bar.accent ? Color::iris() : rest);
  }
  painter.fillRect(*geometry.cursor, palette().color(QPalette::WindowText));
}
