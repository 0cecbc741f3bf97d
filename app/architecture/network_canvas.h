#pragma once
// NetworkCanvas: the change network's drawing, in one painted widget. The
// centre node (the selected path) sits in the middle; the first rows are peer
// nodes in two columns (peerPosition), as many as the height allows (at most
// 10), each joined to the centre by a cubic link whose width and strength
// follow its shared count relative to the first row. The peer under the
// pointer is the focus: its link and outline turn teal and the others fade.
// A new centre moves the nodes to their new places over 0.24 s, ease in and
// out, unless motion is reduced.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include "core/coupling.h"

class NetworkCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit NetworkCanvas(bool reduce, QWidget* parent = nullptr);

  void setCentre(const QString& path);
  void setRows(const QList<Coupled>& rows);
  void setFocus(const QString& path);

  // The layout of the current size.
  int shownCount() const;
  QPointF peerPoint(int index) const;
  double nodeWidth() const;
  QRectF peerRect(int index) const;
  QRectF centreRect() const;
  // Width and colour of a peer's link.
  double linkWidth(int index) const;
  QColor linkColor(int index) const;
  // The shown peer at `point`, or -1.
  int peerAt(const QPointF& point) const;
  bool animating() const { return motion_.state() == QAbstractAnimation::Running; }

  QSize minimumSizeHint() const override { return {300, 210}; }
  QSize sizeHint() const override { return {600, 320}; }

 signals:
  void entered(const QString& path);
  void left(const QString& path);
  void clicked(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  double ratio(int index) const;
  // Where a peer is drawn now: between its old and new place while moving.
  QPointF drawnPoint(int index) const;
  void hover(int index);

  bool reduce_;
  QString centre_;
  QList<Coupled> rows_;
  QString focus_;
  int hovered_ = -1;
  QHash<QString, QPointF> from_;  // each path's place before the centre changed
  QVariantAnimation motion_;
  bool centreChanged_ = false;
};
