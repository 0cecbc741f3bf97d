/*
 * Paints a row in layers: the style's background panel first, then either the red text of a
 * removed path or an icon, an optional mark and the name. Each part takes its space from the
 * rectangle left for the next, so the name comes last and is shortened to what remains.
 */
#include "machine/snapshot_tree_delegate.h"

#include <QApplication>
#include <QPainter>

#include "core/presentation.h"
#include "kit/appearance.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"
#include "machine/snapshot_tree_model.h"

namespace {

constexpr int kIcon = 14;
constexpr int kGap = 6;
constexpr int kPad = 4;

}  // namespace

// The taller of text and icon plus 6 pixels: a font height of 17 gives 23, one of 12 gives 20
// because the icon's 14 wins.
QSize SnapshotTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {100, std::max(option.fontMetrics.height(), kIcon) + 6};
}

void SnapshotTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem panel = option;
  initStyleOption(&panel, index);
  panel.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

  const auto kind = SnapshotTreeModel::Kind(index.data(SnapshotTreeModel::KindRole).toInt());
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& p = option.palette;
  const bool dark = isDark(p);
  // On a selected row this colour also replaces the red and green, which could be hard to read on
  // the highlight.
  const QColor text = p.color(selected ? QPalette::HighlightedText : QPalette::Text);
  QRect rest = option.rect.adjusted(kPad, 0, -kPad, 0);

  painter->save();
  if (kind == SnapshotTreeModel::Removed) {
    painter->setPen(selected ? text : systemColor(SystemColor::Red, dark));
    const QString shown = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, rest.width());
    painter->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, shown);
    painter->restore();
    return;
  }
  const QString name = kind == SnapshotTreeModel::Folder ? QStringLiteral("folder") : QStringLiteral("doc");
  const QPixmap icon = symbolPixmap(name, kIcon, text, painter->device()->devicePixelRatioF());
  const QRect iconRect(rest.left(), rest.center().y() - kIcon / 2, kIcon, kIcon);
  painter->drawPixmap(iconRect, icon);
  // QRect::right() is the last pixel inside, hence the + 1: an icon from 4 to 17 puts the text at
  // 24.
  rest.setLeft(iconRect.right() + 1 + kGap);

  const QString mark = index.data(SnapshotTreeModel::MarkRole).toString();
  if (!mark.isEmpty()) {
    const QFont caption = fontFor(TextStyle::caption, true);
    const int width = QFontMetrics(caption).horizontalAdvance(mark);
    painter->setFont(caption);
    painter->setPen(selected ? text : systemColor(SystemColor::Green, dark));
    painter->drawText(rest, Qt::AlignVCenter | Qt::AlignRight, mark);
    // Reserves the mark's width and a gap before the name is measured: a 30 pixel mark takes 36.
    rest.setRight(rest.right() - width - kGap);
    // The name is elided with option.fontMetrics, so it must be drawn in that same font.
    painter->setFont(option.font);
  }
  painter->setPen(text);
  const QString shown = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, rest.width());
  painter->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, shown);
  painter->restore();
}
