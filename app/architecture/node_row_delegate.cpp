/*
 * Lays out a row from the right edge inwards: the counts take their width first, then the cycle
 * label, and the name gets what is left. The variable `right` carries the remaining edge from step
 * to step, so the order of drawing is also the order of layout. The size hint measures the same
 * body font that painting uses, so a change of font has to be made in both.
 */
#include "architecture/node_row_delegate.h"

#include <QPainter>

#include "architecture/dependencies_model.h"
#include "core/presentation.h"
#include "kit/appearance.h"
#include "kit/type_scale.h"

QSize NodeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), QFontMetrics(fontFor(TextStyle::body)).height() + 14};
}

void NodeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect row = option.rect.adjusted(6, 0, -6, 0);
  if (option.state & QStyle::State_MouseOver) {
    QColor wash = option.palette.color(QPalette::Text);
    wash.setAlphaF(0.05f);
    painter->fillRect(option.rect, wash);
  }
  const QFont body = fontFor(TextStyle::body);
  const QFontMetrics metrics(body);
  painter->setFont(body);
  int right = row.right();
  const QString counts = index.data(NodeListModel::CountsRole).toString();
  // The cycle is read inside this branch, so a row with empty counts shows its name alone.
  if (!counts.isEmpty()) {
    const int width = metrics.horizontalAdvance(counts);
    painter->setPen(secondary(option.palette));
    painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignRight | Qt::AlignVCenter, counts);
    // In a row from 0 to 399, `right` starts at 393; counts 40 wide bring it to 341.
    right -= width + 12;
    const qint64 cycle = index.data(NodeListModel::CycleRole).toLongLong();
    if (cycle > 0) {
      const QString label = QStringLiteral("Cycle %1").arg(cycle);
      const int labelWidth = metrics.horizontalAdvance(label);
      painter->setPen(systemColor(SystemColor::Orange, isDark(option.palette)));
      painter->drawText(QRect(right - labelWidth, row.top(), labelWidth, row.height()),
                        Qt::AlignRight | Qt::AlignVCenter, label);
      right -= labelWidth + 12;
    }
  }
  // Wide labels can pass the left edge in a narrow list; the width then stays 0.
  const int width = std::max(0, right - row.left());
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(QRect(row.left(), row.top(), width, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(index.data().toString(), Qt::ElideMiddle, width));
  painter->restore();
}
