#pragma once
// SnapshotTreeDelegate: paints the snapshot outline's rows: a folder with its
// symbol; a file with its symbol, its name shortened in the middle and the
// commit's mark in green; a removed path in red.

#include <QStyledItemDelegate>

class SnapshotTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
