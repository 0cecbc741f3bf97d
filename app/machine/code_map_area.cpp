/*
 * Turns a file list into tiles, paints them and turns pointer input into zoom, pan, hover,
 * selection and folder changes. Setters and gestures only change state and ask for a repaint;
 * painting and hit testing both go through tiles(layoutRect()), so they agree on where a tile
 * lies. That call keeps its last result, and the layouts_ counter tells the canvas painter whether
 * its image still fits. Snapshots drawn tile by tile take another path, through frames blended
 * between the old and new layout. Colours mixed from the backdrop depend on a sample taken later,
 * from the event loop.
 */
#include "machine/code_map_area.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGestureEvent>
#include <QLineF>
#include <QLocale>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/type_scale.h"

namespace {

QString hint() { return QCoreApplication::translate("CodeMap", "Double-click a folder to explore"); }

// Compares exactly, because QRectF's own == is fuzzy and could take a slightly moved layout for
// the kept one.
bool sameBox(const QRectF& a, const QRectF& b) {
  return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// The size is fixed at 12 pixels whatever the callout style says; only the family comes from the
// type scale.
QFont nameFont(QFont::Weight weight) {
  QFont font = fontFor(TextStyle::callout, true);
  font.setPixelSize(12);
  font.setWeight(weight);
  return font;
}

// The canvas writes weights in the caption font; tile by tile, with
// monospaced digits, which here come from the fixed-pitch family.
QFont weightFont(bool digits) { return fontFor(TextStyle::caption, digits); }

QString weightText(double weight) { return QLocale().toString(qint64(std::llround(weight))); }

}  // namespace

CodeMapArea::CodeMapArea(Store& s, QList<File> files, QWidget* parent)
    : QWidget(parent), s_(s), files_(std::move(files)), motion_(new QVariantAnimation(this)) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(120, 80);
  setToolTip(hint());
  // Without this grab Qt sends no QEvent::Gesture for pinches, and only the native gesture branch
  // of event() would run.
  grabGesture(Qt::PinchGesture);
  motion_->setStartValue(0.0);
  motion_->setEndValue(1.0);
  connect(motion_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  // Runs when a change reaches its end; stop() in mid-change does not emit finished. Clearing
  // moving_ makes drawnFrames() return the resting tiles from here on.
  connect(motion_, &QVariantAnimation::finished, this, [this] {
    moving_ = false;
    from_.clear();
    update();
  });
}

// These values form the key that tiles() compares, so the setters need no cache handling of their
// own: they store a value, and the next tiles() call sees a different key.
TileSettings CodeMapArea::settings() const { return TileSettings{revision_, prefix_, size_, tint_}; }

// Works in a fixed order: the frames on screen are taken while the old files and revision are
// still in place, then the members are replaced, then the new layout is tested. A change that
// arrives during another one therefore starts from the half-moved frames, not from the old
// layout's resting place.
void CodeMapArea::setSnapshot(QList<File> files, TreeDelta delta, QString revision, double seconds) {
  const bool animates = seconds > 0 && drawsPerTile();
  QList<TileFrame> drawn = animates ? drawnFrames() : QList<TileFrame>{};
  const bool newRevision = revision != revision_;
  files_ = std::move(files);
  delta_ = std::move(delta);
  revision_ = std::move(revision);
  ++generation_;
  if (newRevision) setHover(std::nullopt);
  motion_->stop();
  // Both ends must be drawn tile by tile: animates tested the old layout, and this call tests the
  // new one.
  moving_ = animates && drawsPerTile();
  if (moving_) {
    from_ = std::move(drawn);
    // Durations are whole milliseconds, and at least one: 0.35 s gives 350, while 0.0004 s rounds
    // to 0 and is raised to 1, so drawnFrames() has a duration to divide by.
    motion_->setDuration(std::max(1, int(std::lround(seconds * 1000))));
    motion_->start();
  } else {
    from_.clear();
  }
  update();
}

// The prefix is stored before fit() and the signal, because listeners read it back through
// prefix().
void CodeMapArea::setPrefix(const QString& prefix) {
  prefix_ = prefix;
  fit();
  emit prefixChanged();
}

void CodeMapArea::setSizeMode(int size) {
  size_ = size;
  update();
}

void CodeMapArea::setTint(int tint) {
  tint_ = tint;
  update();
}

void CodeMapArea::fit() {
  zoom_ = 1;
  pan_ = QSizeF(0, 0);
  setHover(std::nullopt);
  update();
}

// Growing by the scale and shifting back by half the growth keeps the centre in place. An 800 by
// 600 area at scale 2 without pan gives x -400, y -300, 1600 by 1200, whose centre is still (400,
// 300). An unfinished pinch or drag counts in full.
QRectF CodeMapArea::layoutRect() const {
  const double scale = zoom_ * pinch_;
  const double w = width(), h = height();
  return {pan_.width() + drag_.width() - (scale - 1) * w * 0.5, pan_.height() + drag_.height() - (scale - 1) * h * 0.5,
          scale * w, scale * h};
}

// Caches in two steps. The same key and rectangle return the kept tiles; otherwise the tree is
// rebuilt only if the key, the generation or the index differs, and the tiles are laid out again.
// Zooming, panning and resizing thus pay for the layout but not for grouping the files.
QList<Tile> CodeMapArea::tiles(const QRectF& rect) {
  const TileSettings set = settings();
  const QString key = set.key();
  if (memo_.key == key && sameBox(memo_.box, rect)) return memo_.values;
  const std::shared_ptr<const Index>& index = s_.index();
  if (treeMemo_.key != key || treeMemo_.generation != generation_ || treeMemo_.index != index) {
    treeMemo_.tree = TileTree(files_, index.get(), set, QDateTime::currentDateTime());
    treeMemo_.key = key;
    treeMemo_.generation = generation_;
    treeMemo_.index = index;
  }
  memo_.key = key;
  memo_.box = rect;
  memo_.values = layOutTiles(treeMemo_.tree, rect);
  // paintCanvas() compares this number to tell a repeated layout from a new one, so it has to rise
  // with each recomputation.
  ++layouts_;
  return memo_.values;
}

// Folders come before the tiles inside them, so searching from the end finds the innermost tile
// first.
std::optional<Tile> CodeMapArea::tileAt(QPointF point) {
  const QList<Tile> all = tiles(layoutRect());
  for (qsizetype i = all.size() - 1; i >= 0; --i)
    if (all[i].rect.contains(point)) return all[i];
  return std::nullopt;
}

// The cheap tests come first, so the ordinary page, which has no revision, returns without a
// layout. A merged tile shows by its empty path and rules this mode out.
bool CodeMapArea::drawsPerTile() {
  if (revision_.isEmpty() || files_.size() > 499) return false;
  const QList<Tile> all = tiles(layoutRect());
  return std::none_of(all.begin(), all.end(), [](const Tile& t) { return t.path.isEmpty(); });
}

QList<TileFrame> CodeMapArea::drawnFrames() {
  const QList<Tile> all = tiles(layoutRect());
  if (!moving_ || motion_->duration() <= 0) return restingFrames(all);
  // Time is taken as a fraction of the duration, so 175 ms of 350 gives 0.5 before easing.
  const double t = double(motion_->currentTime()) / motion_->duration();
  return framesBetween(from_, all, easeInOut(t));
}

void CodeMapArea::pinchTo(double magnification) {
  pinch_ = magnification;
  update();
}

void CodeMapArea::endPinch() {
  // The limits apply only here, so a pinch may overshoot while it lasts: zoom 20 with
  // magnification 2 shows 40 and settles at 30. The magnification returns to 1, as it is now part
  // of zoom_.
  zoom_ = std::clamp(zoom_ * pinch_, 1.0, 30.0);
  pinch_ = 1;
  update();
}

// Hover is compared by path, so moving within one tile emits nothing and leaves the tooltip alone.
void CodeMapArea::setHover(const std::optional<Tile>& tile) {
  const bool changed = tile.has_value() != hover_.has_value() || (tile && tile->path != hover_->path);
  if (!changed) return;
  hover_ = tile;
  setToolTip(hover_ ? plainTip(hover_->path) : hint());
  emit hoverChanged();
  update();
}

bool CodeMapArea::selected(const Tile& tile) const {
  // A merged tile has no path of its own, so it is never the selection.
  if (tile.path.isEmpty()) return false;
  const QString& path = s_.path();
  if (!tile.folder) return path == tile.path;
  // The store names a folder with a trailing slash and a tile without one: "src/app/" matches the
  // tile "src/app", as 8 is 7 + 1. Comparing in place avoids building a string for each tile.
  return path.size() == tile.path.size() + 1 && path.endsWith(u'/') && path.startsWith(tile.path);
}

bool CodeMapArea::hovered(const Tile& tile) const { return hover_ && hover_->path == tile.path; }

// Prepares each text once and keeps it. The returned reference points into the hash, so a later
// insertion into the same table may invalidate it.
const QStaticText& CodeMapArea::label(const QString& text, bool name) {
  QHash<QString, QStaticText>& cache = name ? names_ : weights_;
  auto hit = cache.find(text);
  if (hit == cache.end()) {
    QStaticText prepared(text);
    prepared.setTextFormat(Qt::PlainText);
    prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.prepare(QTransform(), name ? nameFont(QFont::Medium) : weightFont(false));
    hit = cache.insert(text, prepared);
  }
  return *hit;
}

void CodeMapArea::drawTiles(QPainter& p, const QList<Tile>& tiles) {
  // Labels are kept for one settings key and capped by count, or the tables would grow with each
  // folder visited. Clearing happens before the loop, while no reference into them is held.
  if (labelsKey_ != memo_.key || names_.size() > 20000) {
    names_.clear();
    weights_.clear();
    labelsKey_ = memo_.key;
  }
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = isDark(palette());
  const QColor primary = palette().color(QPalette::WindowText);
  QColor faint(Qt::white);
  faint.setAlphaF(0.75f);
  const QPen added(systemColor(SystemColor::Green, dark), 3);
  const QPen modified(systemColor(SystemColor::Orange, dark), 3);
  const QFont name = nameFont(QFont::Medium);
  const QFont weight = weightFont(false);
  const QRectF area(0, 0, width(), height());
  const bool marks = !delta_.added.isEmpty() || !delta_.modified.isEmpty();

  // Folder and merged fills are the secondary colour at 0.15 over what lies
  // below: the backdrop, then each enclosing folder. Mixed here into opaque
  // colours, as translucent antialiased fills are the slow path; without a
  // known backdrop they are drawn translucent.
  const QColor base = backdrop_;
  const QColor veil = secondary(palette());
  QColor translucent = veil;
  translucent.setAlphaF(0.15f);
  QList<QColor> fills;
  // Mixes one opaque colour per depth, on demand. With a channel of 1.0 in the backdrop and 0.5 in
  // the veil, depth 0 gives 0.925 and depth 1 gives 0.86125.
  const auto fillAt = [&](qsizetype depth) {
    if (!base.isValid()) return translucent;
    while (fills.size() <= depth) {
      const QColor under = fills.isEmpty() ? base : fills.last();
      const auto mix = [](float a, float b) { return a + (b - a) * 0.15f; };
      fills.append(QColor::fromRgbF(mix(under.redF(), veil.redF()), mix(under.greenF(), veil.greenF()),
                                    mix(under.blueF(), veil.blueF())));
    }
    return fills[depth];
  };
  QList<QRectF> folders;  // the enclosing folders of the current tile

  for (const Tile& tile : tiles) {
    const QRectF& r = tile.rect;
    while (!folders.isEmpty() && !folders.last().contains(r)) folders.removeLast();
    // The depth is read before the folder is pushed, so a folder counts only those around it. This
    // relies on parents preceding their children in the list.
    const qsizetype depth = folders.size();
    if (tile.folder) folders.append(r);
    if (!r.intersects(area)) continue;
    p.setPen(Qt::NoPen);
    p.setBrush(tile.color.isValid() ? tile.color : fillAt(depth));
    p.drawRoundedRect(r, 4, 4);
    if (marks && !tile.path.isEmpty()) {
      const bool isAdded = delta_.added.contains(tile.path);
      if (isAdded || delta_.modified.contains(tile.path)) {
        p.setPen(isAdded ? added : modified);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 4, 4);
      }
    }
    if (r.width() > 36 && r.height() > 18) {
      const QStaticText& text = label(tile.name, true);
      const bool fileWeight = !tile.folder && !tile.path.isEmpty() && r.height() > 48;
      // The name's reference stays valid through this second lookup because weights live in a
      // table of their own.
      const QStaticText* count = fileWeight ? &label(weightText(tile.weight), false) : nullptr;
      // Clipping costs a state change; most labels fit.
      const bool clip = r.x() + 6 + std::max(text.size().width(), count ? count->size().width() : 0.0) > r.right() ||
                        r.y() + 4 + text.size().height() > r.bottom() || (count && r.y() + 23 + count->size().height() > r.bottom());
      if (clip) {
        p.save();
        p.setClipRect(r.intersected(area));
      }
      p.setFont(name);
      p.setPen(tile.folder ? primary : QColor(Qt::white));
      p.drawStaticText(QPointF(r.x() + 6, r.y() + 4), text);
      if (count) {
        p.setFont(weight);
        p.setPen(faint);
        p.drawStaticText(QPointF(r.x() + 6, r.y() + 23), *count);
      }
      if (clip) p.restore();
    }
  }
}

// Chooses between three ways to paint. A layout's first paint goes straight to the widget, the
// second fills the image, and later ones only copy it until the layout, generation, size, pixel
// ratio or palette changes.
void CodeMapArea::paintCanvas(QPainter& painter, const QList<Tile>& tiles) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const bool kept = !canvasStale_ && canvasLayout_ == layouts_ && canvasGeneration_ == generation_ &&
                    canvas_.size() == pixels && canvas_.devicePixelRatio() == ratio;
  const bool again = paintedLayout_ == layouts_ && paintedGeneration_ == generation_;
  if (kept) {
    painter.drawImage(QPointF(0, 0), canvas_);
  } else if (again) {
    // The same layout a second time: hover or selection. Keep the tiles in
    // an image, so the frames after this one only stroke outlines.
    if (canvas_.size() != pixels) canvas_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter on the image works in the widget's logical coordinates, so
    // drawTiles() needs no scaling of its own.
    canvas_.setDevicePixelRatio(ratio);
    canvas_.fill(Qt::transparent);
    QPainter p(&canvas_);
    drawTiles(p, tiles);
    p.end();
    canvasLayout_ = layouts_;
    canvasGeneration_ = generation_;
    canvasStale_ = false;
    painter.drawImage(QPointF(0, 0), canvas_);
  } else {
    // A new layout (zoom, pan, resize) is likely followed by another.
    painter.save();
    drawTiles(painter, tiles);
    painter.restore();
  }
  // Recorded after the choice above; set earlier, the first paint of a layout would already pass
  // for a repeat.
  paintedLayout_ = layouts_;
  paintedGeneration_ = generation_;

  // Hover and selection on top, so they never need the tiles drawn again.
  if (!hover_ && s_.path().isEmpty()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(systemColor(SystemColor::Mint, isDark(palette())), 2));
  painter.setBrush(Qt::NoBrush);
  const QRectF area(0, 0, width(), height());
  for (const Tile& tile : tiles)
    if ((hovered(tile) || selected(tile)) && tile.rect.intersects(area)) painter.drawRoundedRect(tile.rect, 4, 4);
}

// Paints each frame at its own opacity and scale, in layers: fill, change wash, clipped text,
// outline. Added wins over modified if a path is in both sets.
void CodeMapArea::paintPerTile(QPainter& painter, const QList<TileFrame>& frames) {
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = isDark(palette());
  QColor folderFill = secondary(palette());
  folderFill.setAlphaF(0.15f);
  const QColor primary = palette().color(QPalette::WindowText);
  const QColor mint = systemColor(SystemColor::Mint, dark);
  const QFont name = nameFont(QFont::DemiBold);
  const QFont weight = weightFont(true);
  const QFontMetricsF nameMetrics(name);
  const QFontMetricsF weightMetrics(weight);
  const QRectF area(0, 0, width(), height());

  for (const TileFrame& frame : frames) {
    if (frame.opacity <= 0 || !frame.drawn().intersects(area)) continue;
    const Tile& tile = frame.tile;
    const QRectF& r = tile.rect;
    const bool isAdded = delta_.added.contains(tile.path);
    const bool isModified = !isAdded && delta_.modified.contains(tile.path);
    QColor mark = systemColor(isAdded ? SystemColor::Green : SystemColor::Orange, dark);
    painter.save();
    painter.setOpacity(frame.opacity);
    // Moving the centre to the origin, scaling and moving back makes the tile grow or shrink about
    // its own centre.
    const QPointF centre = r.center();
    painter.translate(centre);
    painter.scale(frame.scale, frame.scale);
    painter.translate(-centre);

    painter.setPen(Qt::NoPen);
    painter.setBrush(tile.color.isValid() ? tile.color : folderFill);
    painter.drawRoundedRect(r, 6, 6);
    if (isAdded || isModified) {
      QColor wash = mark;
      wash.setAlphaF(0.3f);
      painter.setBrush(wash);
      painter.drawRoundedRect(r, 6, 6);
    }
    if (r.width() > 35 && r.height() > 18) {
      painter.save();
      painter.setClipRect(r);
      // Leaves 7 pixels on either side, so a tile 50 wide has 36 for text; longer names are elided
      // in the middle.
      const double room = std::max(0.0, r.width() - 14);
      const QString prefix = isAdded ? QStringLiteral("+ ") : isModified ? QStringLiteral("~ ") : QString();
      painter.setPen(tile.folder ? primary : QColor(Qt::white));
      painter.setFont(name);
      const double top = r.y() + 4;
      // drawText() places the baseline at the point, hence the added ascent to keep the top of the
      // line at y + 4.
      painter.drawText(QPointF(r.x() + 7, top + nameMetrics.ascent()),
                       nameMetrics.elidedText(prefix + tile.name, Qt::ElideMiddle, room));
      if (!tile.folder && r.height() > 45) {
        painter.setFont(weight);
        painter.drawText(QPointF(r.x() + 7, top + nameMetrics.height() + 4 + weightMetrics.ascent()),
                         weightMetrics.elidedText(weightText(tile.weight), Qt::ElideMiddle, room));
      }
      painter.restore();
    }
    const bool outlined = selected(tile) || hovered(tile);
    if (outlined || isAdded || isModified) {
      // Hover and selection take precedence over the change colour. The rectangle is inset by 1,
      // so the 2-pixel pen stays within the tile.
      painter.setPen(QPen(outlined ? mint : mark, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    }
    painter.restore();
  }
}

void CodeMapArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the layout cache first; drawsPerTile() and drawnFrames() ask for the same rectangle and
  // get the kept tiles.
  const QList<Tile> all = tiles(layoutRect());
  if (drawsPerTile())
    paintPerTile(painter, drawnFrames());
  else
    paintCanvas(painter, all);
}

bool CodeMapArea::event(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
      case Qt::BeginNativeGesture:
        pinchTo(1);
        return true;
      case Qt::ZoomNativeGesture:
        // Native zoom events carry increments, so they multiply up: two steps of 0.1 give 1.1,
        // then 1.21.
        pinchTo(pinch_ * (1 + gesture->value()));
        return true;
      case Qt::EndNativeGesture:
        endPinch();
        return true;
      default:
        break;
    }
  }
  if (event->type() == QEvent::Gesture) {
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
      // This factor already covers the whole pinch, so it replaces the magnification instead of
      // multiplying it. A cancelled pinch keeps its zoom as a finished one does.
      pinchTo(pinch->totalScaleFactor());
      if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled) endPinch();
      return true;
    }
  }
  return QWidget::event(event);
}

void CodeMapArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  press_ = event->position();
  dragging_ = false;
}

void CodeMapArea::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (press_ && (event->buttons() & Qt::LeftButton)) {
    // Below 10 pixels the press still counts as a click. Once past that, the offset is measured
    // from the press point, and moving back closer does not end the drag.
    if (!dragging_ && QLineF(*press_, at).length() >= 10) dragging_ = true;
    if (dragging_) {
      drag_ = QSizeF(at.x() - press_->x(), at.y() - press_->y());
      update();
    }
  }
  // Looked up after the drag offset is set, so the hover matches the moved layout.
  setHover(tileAt(at));
}

void CodeMapArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !press_) return QWidget::mouseReleaseEvent(event);
  press_.reset();
  if (dragging_) {
    dragging_ = false;
    // Moving the offset from drag_ to pan_ leaves their sum, and so the layout rectangle,
    // unchanged.
    pan_ += drag_;
    drag_ = QSizeF(0, 0);
    update();
    return;
  }
  const std::optional<Tile> hit = tileAt(event->position());
  // A folder is selected with the trailing slash that selected() expects; a merged tile has no
  // path and selects nothing.
  if (hit && !hit->path.isEmpty()) s_.select(hit->folder ? hit->path + u'/' : hit->path);
}

void CodeMapArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  // The release that follows selects nothing.
  press_.reset();
  dragging_ = false;
  const QList<Tile> all = tiles(layoutRect());
  // Takes the innermost folder under the pointer even when a file tile lies on top of it, so
  // double-clicking a file enters the folder around it.
  for (qsizetype i = all.size() - 1; i >= 0; --i)
    if (all[i].folder && all[i].rect.contains(event->position())) {
      setPrefix(all[i].path + u'/');
      return;
    }
}

void CodeMapArea::leaveEvent(QEvent* event) {
  setHover(std::nullopt);
  QWidget::leaveEvent(event);
}

void CodeMapArea::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
  // Each step is a whole pinch about the centre.
  pinchTo(std::pow(1.2, event->angleDelta().y() / 120.0));
  endPinch();
  event->accept();
}

void CodeMapArea::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    // The kept image has the old colours painted in, so it must be redrawn although the layout is
    // the same.
    canvasStale_ = true;
    sampleBackdrop();
  }
  QWidget::changeEvent(event);
}

void CodeMapArea::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  sampleBackdrop();
}

void CodeMapArea::sampleBackdrop() {
  // What the ancestors paint under the middle of the area, each on the one
  // before it, without their children; outside any painting, so no paint
  // event is nested in another.
  backdrop_ = QColor();
  // Until this runs the backdrop is invalid and folder fills are drawn translucent. Passing the
  // area as context drops the call if the area is destroyed first.
  QTimer::singleShot(0, this, [this] {
    QList<QWidget*> chain;
    // Prepending puts the outermost ancestor first, so nearer ones paint over it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) chain.prepend(w);
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(palette().color(QPalette::Window));
    const QPoint middle = rect().center();
    for (QWidget* w : chain) {
      const QPoint at = mapTo(w, middle);
      // Only windows and widgets that fill themselves get their background drawn; the others add
      // just what their own paint event draws.
      const bool fills = w->isWindow() || w->autoFillBackground();
      w->render(&pixel, QPoint(), QRegion(at.x(), at.y(), 1, 1),
                fills ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    backdrop_ = pixel.pixelColor(0, 0);
    backdrop_.setAlpha(255);
    canvasStale_ = true;
    update();
  });
}
