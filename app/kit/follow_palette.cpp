/*
 * Runs a restyling function once at the start and again whenever the widget's palette changes. The
 * follower is a child of the widget and an event filter on it, so it lives as long as the widget
 * and callers keep no handle.
 */
#include "kit/follow_palette.h"

#include <QEvent>
#include <QWidget>

namespace {

// Hears the palette changes of its parent widget.
class PaletteFollower : public QObject {
 public:
  PaletteFollower(QWidget* widget, std::function<void()> restyle)
      : QObject(widget), widget_(widget), restyle_(std::move(restyle)) {
    widget->installEventFilter(this);
    run();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::PaletteChange) run();
    // The event is only observed; the widget still receives it.
    return false;
  }

 private:
  // A restyle that sets a palette hears its own change: that one is skipped.
  void run() {
    if (running_) return;
    running_ = true;
    restyle_();
    running_ = false;
  }

  QWidget* const widget_;
  const std::function<void()> restyle_;
  bool running_ = false;
};

}  // namespace

// Each call adds another follower and leaves earlier ones active, so two calls for the same role
// would compete.
void followColor(QWidget* widget, ColorPick pick, QPalette::ColorRole role) {
  new PaletteFollower(widget, [widget, pick = std::move(pick), role] {
    const QColor color = pick(widget->palette());
    // An unchanged colour sets no palette and so causes no further palette change.
    if (widget->palette().color(role) == color) return;
    QPalette p = widget->palette();
    p.setColor(role, color);
    widget->setPalette(p);
  });
}

void followPalette(QWidget* widget, std::function<void()> restyle) {
  new PaletteFollower(widget, std::move(restyle));
}
