#pragma once
// HotspotsDelegate: paints one hotspot row from the model's roles: the path
// (shortened in the middle) over its bar, then the five counts and the date
// in the header's fixed columns. Rows stand 12 points apart.

#include <QStyledItemDelegate>

class HotspotsDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The horizontal spacing between the row's cells and the header's titles.
inline constexpr int hotspotSpacing = 4;
