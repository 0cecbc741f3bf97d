/*
 * Paints the track and then the filled share over it, both with fully rounded ends.
 */
#include "kit/track_bar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "kit/appearance.h"

void paintTrackBar(QPainter& painter, const QRectF& track, double share, const QColor& fill,
                   const QPalette& palette) {
  const double radius = track.height() / 2;
  QColor trackColor = secondary(palette);
  trackColor.setAlphaF(0.2f);
  QPainterPath whole;
  whole.addRoundedRect(track, radius, radius);
  painter.fillPath(whole, trackColor);
  share = std::clamp(share, 0.0, 1.0);
  // Written as a negation so that NaN, which passes through the clamp, stops here along with 0.
  if (!(share > 0)) return;
  QPainterPath part;
  // A part narrower than its height has no room for two round ends: on a track of 100 by 6, a
  // share of 0.02 gives max(2, 6) = 6, a full circle.
  part.addRoundedRect(QRectF(track.topLeft(), QSizeF(std::max(track.width() * share, track.height()), track.height())),
                      radius, radius);
  painter.fillPath(part, fill);
}
