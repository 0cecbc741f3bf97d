/*
 * Paints a row in two parts: the path with its bar takes the width left beside the fixed columns,
 * and the counts and the date fill those columns from left to right. The texts and the bar's
 * fraction come from the model's roles. Widths and spacing are the ones the page's header uses,
 * which keeps the values under their titles, and sizeHint() and paint() share the constants below
 * so that height and offsets agree.
 */
#include "analysis/hotspots_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "analysis/hotspots_model.h"
#include "kit/appearance.h"
#include "core/presentation.h"
#include "kit/track_bar.h"
#include "kit/type_scale.h"

namespace {

constexpr int gap = 12;     // between rows
constexpr int pathLine = 16;
constexpr int barLine = 4;  // the bar's thickness
// 16 + 3 + 4 = 23; sizeHint() adds the gap for a row of 35, and paint() starts the path half a
// gap, 6, below the row's top.
constexpr int content = pathLine + 3 + barLine;
constexpr int cellMargin = 2;  // keeps neighbouring counts apart

}  // namespace

QSize HotspotsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), content + gap};
}

void HotspotsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  // The view goes on using this painter for other rows, so pen, font and render hint are put back
  // at the end.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QPalette& colors = option.palette;
  const bool dark = isDark(colors);
  const QRect row = option.rect;
  if (option.state & QStyle::State_MouseOver) {
    QColor hover = secondary(colors);
    hover.setAlphaF(0.08f);
    painter->fillRect(row, hover);
  }
  if (option.state & QStyle::State_HasFocus) {
    QColor focus = colors.color(QPalette::Highlight);
    focus.setAlphaF(0.18f);
    painter->fillRect(row, focus);
  }

  int trailing = 0;
  // Five columns of 60 and one of 98, each with 4 of spacing, take 5 * 64 + 102 = 422. A row 800
  // wide leaves 378 for the path; the first count starts at 382 and the last column ends at 800,
  // the row's edge.
  for (const HotspotColumn& column : hotspotColumns) trailing += column.width + hotspotSpacing;
  const int top = row.top() + gap / 2;
  // A row narrower than its columns gives the path no width instead of a negative one.
  const int pathWidth = std::max(0, row.width() - trailing);

  // The path over its bar.
  painter->setFont(fontFor(TextStyle::body));
  painter->setPen(colors.color(QPalette::Text));
  const QString path = index.data(HotspotsModel::PathRole).toString();
  const QRect pathRect(row.left(), top, pathWidth, pathLine);
  painter->drawText(pathRect, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(path, Qt::ElideMiddle, pathWidth));
  const QRectF track(row.left(), top + pathLine + 3, pathWidth, barLine);
  paintTrackBar(*painter, track, index.data(HotspotsModel::BarRole).toDouble(), colors.color(QPalette::Highlight),
                colors);

  // The counts and the date, centred under their titles.
  struct Cell {
    int role;
    QColor color;
  };
  const QColor primary = colors.color(QPalette::Text);
  // Same order and length as hotspotColumns: the loop below pairs the two by index, so a column
  // added or moved there needs the same change here.
  const Cell cells[] = {
      {HotspotsModel::CommitsRole, primary},
      {HotspotsModel::AddedRole, systemColor(SystemColor::Green, dark)},
      {HotspotsModel::DeletedRole, systemColor(SystemColor::Red, dark)},
      {HotspotsModel::ChurnRole, primary},
      {HotspotsModel::PeopleRole, primary},
      {HotspotsModel::ModifiedRole, primary},
  };
  painter->setFont(fontFor(TextStyle::body, true));
  int x = row.left() + pathWidth + hotspotSpacing;
  const QRect band(0, row.top(), 0, row.height());
  for (size_t i = 0; i < hotspotColumns.size(); ++i) {
    const int width = hotspotColumns[i].width;
    painter->setPen(cells[i].color);
    // A count wider than its column is shortened at its end, never cut at both sides.
    painter->drawText(QRect(x, band.top(), width, band.height()), Qt::AlignCenter,
                      painter->fontMetrics().elidedText(index.data(cells[i].role).toString(), Qt::ElideRight,
                                                        width - 2 * cellMargin));
    x += width + hotspotSpacing;
  }
  painter->restore();
}
