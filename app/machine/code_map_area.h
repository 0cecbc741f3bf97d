#pragma once
// CodeMapArea: the code map's canvas. It lays the files out for its own size
// grown by the zoom about its centre and moved by the pan, and paints every
// tile itself: as one canvas, or tile by tile (rounded, marked, labelled and
// animated between snapshots) for a time machine snapshot of at most 499
// files with no merged tile. The last layout is kept (settings key and exact
// rectangle), so hover and selection repaint without laying out again; the
// canvas keeps its tiles in an image and only strokes the outlines on top.
// Pointer: hover, click to select, double click to enter a folder, drag after
// 10 points to pan, pinch or Ctrl+wheel to zoom (clamped to 1…30 when a
// gesture ends). Main thread only.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/code_map_tiles.h"
#include "core/records.h"
#include "core/tile_motion.h"
#include "core/tree_delta.h"

class QVariantAnimation;
class Store;

class CodeMapArea : public QWidget {
  Q_OBJECT

 public:
  CodeMapArea(Store& s, QList<File> files, QWidget* parent = nullptr);

  // A new snapshot; `seconds` above 0 animates the change when both the old
  // and the new layout are drawn tile by tile. A new revision clears hover.
  void setSnapshot(QList<File> files, TreeDelta delta, QString revision, double seconds = 0);
  // Entering a folder: also zoom 1, pan (0, 0), no hover.
  void setPrefix(const QString& prefix);
  void setSizeMode(int size);
  void setTint(int tint);
  // Zoom 1, pan (0, 0), no hover.
  void fit();

  const QString& prefix() const { return prefix_; }
  int sizeMode() const { return size_; }
  int tint() const { return tint_; }
  double zoom() const { return zoom_; }
  QSizeF pan() const { return pan_; }
  const QString& revision() const { return revision_; }
  const QList<File>& files() const { return files_; }
  const std::optional<Tile>& hover() const { return hover_; }

  // The tiles for a layout rectangle; the kept ones when the settings key and
  // the rectangle are those of the last layout.
  QList<Tile> tiles(const QRectF& rect);
  // The layout rectangle of the area's size, zoom, pan and gestures.
  QRectF layoutRect() const;
  // The innermost tile under a point of the area.
  std::optional<Tile> tileAt(QPointF point);
  // Whether a tile shows the selection (Store.path) or the hover outline.
  bool selected(const Tile& tile) const;
  bool hovered(const Tile& tile) const;
  // Whether the current layout is drawn tile by tile.
  bool drawsPerTile();
  // How many layouts were computed: the memo's misses.
  int layouts() const { return layouts_; }
  // The snapshot change under way (tests set its time).
  QVariantAnimation* motion() const { return motion_; }
  // The tiles as drawn at this moment of a change.
  QList<TileFrame> drawnFrames();

  // Gesture steps: a pinch's magnification so far, its end.
  void pinchTo(double magnification);
  void endPinch();

 signals:
  void hoverChanged();
  void prefixChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The view's cache of its last layout.
  struct LayoutMemo {
    QString key;
    QRectF box{0, 0, 0, 0};
    QList<Tile> values;
  };
  // What the layout keeps between rectangles: the grouped, weighed files.
  struct TreeMemo {
    QString key;
    quint64 generation = 0;
    std::shared_ptr<const Index> index;  // held, so its address is never another index's
    TileTree tree;
  };

  TileSettings settings() const;
  void setHover(const std::optional<Tile>& tile);
  void paintCanvas(QPainter& painter, const QList<Tile>& tiles);
  void paintPerTile(QPainter& painter, const QList<TileFrame>& frames);
  void drawTiles(QPainter& painter, const QList<Tile>& tiles);
  void sampleBackdrop();
  const QStaticText& label(const QString& text, bool name);

  Store& s_;
  QList<File> files_;
  TreeDelta delta_;
  QString revision_;
  QString prefix_;
  int size_ = 0;
  int tint_ = 0;
  double zoom_ = 1;
  QSizeF pan_{0, 0};
  std::optional<Tile> hover_;
  QSizeF drag_{0, 0};
  double pinch_ = 1;

  LayoutMemo memo_;
  TreeMemo treeMemo_;
  quint64 generation_ = 1;  // files and delta
  int layouts_ = 0;

  // Pointer state.
  std::optional<QPointF> press_;
  bool dragging_ = false;

  // What lies under the area; invalid until sampled.
  QColor backdrop_;

  // The canvas image and what it was drawn for.
  QImage canvas_;
  int canvasLayout_ = -1;
  quint64 canvasGeneration_ = 0;
  bool canvasStale_ = true;
  int paintedLayout_ = -1;
  quint64 paintedGeneration_ = 0;
  QHash<QString, QStaticText> names_;
  QHash<QString, QStaticText> weights_;
  QString labelsKey_;

  // The snapshot change under way.
  QVariantAnimation* motion_;
  QList<TileFrame> from_;
  bool moving_ = false;
};
