#pragma once
// NodeRowDelegate: one module of a node list: its key, elided in the middle,
// and at the trailing edge "Cycle N" in orange for a module in a cycle and
// its importer and import counts in the secondary style.

#include <QStyledItemDelegate>

class NodeRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
