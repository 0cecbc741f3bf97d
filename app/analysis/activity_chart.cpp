/*
 * Paints commit counts as bars over a scrollable time window and maps pointer positions back to
 * times. Painting, hover and scrolling share from_, the time in milliseconds at the plot's left
 * edge. setBars and scrollTo write it and then call syncBar, which clamps it and mirrors it into
 * the scroll bar; moving the bar writes it back through valueChanged. plot() gives the same
 * rectangle to painting, hit testing and layout, so the three stay aligned.
 */
#include "analysis/activity_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

#include "analysis/chart_axes.h"
#include "kit/appearance.h"

namespace {

// The scroll bar counts in minutes because an int of milliseconds would overflow after less than
// 25 days.
constexpr qint64 minute = 60 * 1000;
constexpr int barHeight = 10;

}  // namespace

ActivityChart::ActivityChart(QWidget* parent) : QWidget(parent), scroll_(new QScrollBar(Qt::Horizontal, this)) {
  setFixedHeight(145);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMouseTracking(true);
  scroll_->setFixedHeight(barHeight);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    from_ = window_.first + qint64(value) * minute;
    update();
  });
}

void ActivityChart::setBars(const QList<ActivityBar>& bars, const ActivityWindow& window, bool rewind) {
  bars_ = bars;
  window_ = window;
  qint64 peak = 0;
  for (const ActivityBar& bar : bars_) peak = std::max(peak, bar.commits);
  counts_ = countDomain(peak);
  if (rewind) from_ = window_.start;
  syncBar();
  update();
}

void ActivityChart::scrollTo(qint64 msecs) {
  from_ = std::clamp(msecs, window_.first, std::max(window_.first, window_.last() - window_.visible));
  syncBar();
  update();
}

void ActivityChart::syncBar() {
  const qint64 room = std::max<qint64>(0, window_.last() - window_.visible - window_.first);
  from_ = std::clamp(from_, window_.first, window_.first + room);
  // Must come before setRange, which can change the value itself; valueChanged would then
  // overwrite from_ with a time rounded to whole minutes.
  const QSignalBlocker quiet(scroll_);
  scroll_->setRange(0, int(room / minute));
  scroll_->setPageStep(int(std::max<qint64>(1, window_.visible / minute)));
  // A twentieth of the visible length, so a 30-day window moves by 36 hours a step.
  scroll_->setSingleStep(int(std::max<qint64>(1, window_.visible / minute / 20)));
  scroll_->setValue(int((from_ - window_.first) / minute));
  // wheelEvent reads this visibility to tell whether there is anything to scroll.
  scroll_->setVisible(room > 0);
}

QRectF ActivityChart::plot() const {
  return plotArea(QRectF(0, 0, width(), height() - barHeight - 2));
}

qint64 ActivityChart::timeAt(double x) const {
  const QRectF area = plot();
  // A plot without width maps every x to the left edge's time instead of dividing by zero.
  const double share = area.width() > 0 ? (x - area.left()) / area.width() : 0;
  return from_ + qint64(share * double(window_.visible));
}

void ActivityChart::resizeEvent(QResizeEvent*) {
  scroll_->setGeometry(0, height() - barHeight, int(plot().width()), barHeight);
}

void ActivityChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = plot();
  const qint64 to = from_ + window_.visible;
  drawValueAxis(painter, area, counts_, palette(), 1);
  drawDateAxis(painter, area, from_, to, palette());
  // The scale below divides by this length.
  if (window_.visible <= 0) return;
  const double scale = area.width() / double(window_.visible);
  const double span = counts_.upper - counts_.lower;
  painter.setClipRect(area);
  painter.setPen(Qt::NoPen);
  const QColor fill = systemColor(SystemColor::Indigo, isDark(palette()));
  // Bars are in time order: start at the first one that ends after the left edge.
  auto bar = std::lower_bound(bars_.cbegin(), bars_.cend(), from_,
                              [](const ActivityBar& b, qint64 at) { return b.end < at; });
  for (; bar != bars_.cend() && bar->start <= to; ++bar) {
    const double left = area.left() + double(bar->start - from_) * scale;
    const double right = area.left() + double(bar->end - from_) * scale;
    const double top = area.bottom() - double(bar->commits) / span * area.height();
    QPainterPath path;
    // Bars stay at least one pixel wide, so short ones do not vanish in a long window.
    path.addRoundedRect(QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), area.bottom())), 1.5, 1.5);
    painter.fillPath(path, fill);
  }
  if (hover_) {
    const double x = area.left() + double(*hover_ - from_) * scale;
    painter.setPen(QPen(secondary(palette()), 1));
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  }
}

void ActivityChart::mouseMoveEvent(QMouseEvent* event) {
  const QRectF area = plot();
  // Over the margins the hover sticks to the nearest plot edge, keeping the reported time within
  // the visible span.
  const double x = std::clamp(event->position().x(), area.left(), area.right());
  hover_ = timeAt(x);
  emit hovered(hover_);
  update();
}

void ActivityChart::leaveEvent(QEvent*) {
  if (!hover_) return;
  hover_.reset();
  emit hovered(std::nullopt);
  update();
}

void ActivityChart::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Sideways, or with Shift; a plain wheel keeps scrolling the page.
  const int steps = delta.x() != 0 ? delta.x() : (event->modifiers() & Qt::ShiftModifier ? delta.y() : 0);
  if (steps == 0 || !scroll_->isVisible()) {
    event->ignore();
    return;
  }
  // One wheel notch is 120 units and moves a tenth of the window: with 30 days visible, a delta of
  // 120 goes 3 days back. Smaller deltas move in proportion.
  scrollTo(from_ - qint64(double(steps) / 120.0 * double(window_.visible) / 10.0));
  event->accept();
}
