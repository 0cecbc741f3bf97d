#pragma once
// The palette's rows: a list model over the ranked items, with the one
// highlighted row, and the delegate that draws a row 36 points high with the
// item's symbol, its title, its subtitle at the right and, on the highlighted
// row, the return symbol over a rounded iris wash.

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include "shell/choice.h"

class PaletteRows : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { SubtitleRole = Qt::UserRole, IconRole, IdRole, HighlightRole };

  using QAbstractListModel::QAbstractListModel;

  // Replaces every row at once.
  void setChoices(const Choices& choices, int highlighted);
  void setHighlighted(int row);
  int highlighted() const { return highlighted_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  Choices choices_;
  int highlighted_ = 0;
};

class PaletteRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Rows stand 2 points apart.
  static constexpr int height = 36;
  static constexpr int gap = 2;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
