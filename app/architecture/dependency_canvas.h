#pragma once
// DependencyCanvas: the selected module as a card in the middle, the modules
// importing it in a column on the left and those it imports on the right,
// 62-point rows centred in a height of 62 × max(3, longer column), joined to
// the card by straight links drawn behind. Links and outlines are orange for
// peers of the selected module's own cycle, iris otherwise; the peer under
// the pointer (the focus) gets a 4-point link and a 2-point outline, on both
// of its copies when it stands in both columns. One painted widget; a paint
// draws only the rows of the exposed area, so 10,000 importers stay cheap.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "core/records.h"

class DependencyCanvas : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRow = 62;
  static constexpr int kInset = 12;

  explicit DependencyCanvas(QWidget* parent = nullptr);

  void setModule(const QString& key, std::shared_ptr<const ModuleGraph> graph);
  const QString& focus() const { return focus_; }

  // The graph area's height (without the insets).
  int areaHeight() const;
  // Where a peer's link ends and its button lies, in widget coordinates.
  QPointF linkEnd(bool users, int index) const;
  QRectF peerRect(bool users, int index) const;
  QPointF centre() const;
  // Link colour and width of a peer.
  QColor linkColor(const QString& key) const;
  double linkWidth(const QString& key) const { return key == focus_ ? 4 : 1.5; }
  // The peer at `point`: its key, "" for none.
  QString peerAt(const QPointF& point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void focusChanged(const QString& focus);
  void chosen(const QString& key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const QStringList& column(bool users) const;
  QRectF area() const;
  void setFocusKey(const QString& key);

  QString key_;
  std::shared_ptr<const ModuleGraph> graph_;
  ModuleNode node_;
  QString focus_;
};
