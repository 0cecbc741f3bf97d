/*
 * Lays out, hit-tests and paints buttons that exist only as rectangles in a row. rowButtonRects()
 * computes them, rowButtonAt() finds the one under a point, and its index can serve as `hovered`
 * in paintRowButtons(). Nothing is kept between calls, so a changed text, font or row needs new
 * rectangles, and layout and painting need the same font for the text to fit.
 */
#include "kit/row_buttons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include "kit/symbols.h"

namespace {

constexpr int gap = 6;
constexpr int padding = 10;
constexpr int iconSize = 16;

// With a font 16 high the height is max(24, 22) = 24. A text 40 wide with a symbol then takes 20 +
// 40 + 16 + 4 = 80, a symbol alone 24 + 4 = 28.
QSize buttonSize(const RowButton& button, const QFontMetrics& metrics) {
  const int height = std::max(metrics.height() + 8, iconSize + 6);
  int width = 2 * padding;
  if (!button.text.isEmpty()) width += metrics.horizontalAdvance(button.text);
  if (!button.symbol.isEmpty()) width += iconSize + (button.text.isEmpty() ? 0 : 4);
  if (button.text.isEmpty()) width = height + 4;
  return {width, height};
}

}  // namespace

QList<QRect> rowButtonRects(const QList<RowButton>& buttons, const QRect& row, int right, const QFont& font) {
  const QFontMetrics metrics(font);
  QList<QRect> rects(buttons.size());
  int x = right;
  // Runs backwards so that the last button ends at `right`, while `rects` keeps the order of
  // `buttons`. With `right` 300 and widths 80 and 28, the second starts at 272 and the first at
  // 272 - 6 - 80 = 186.
  for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
    const QSize size = buttonSize(buttons[i], metrics);
    x -= size.width();
    // QRect::center() rounds down: a row 40 high from 0 has its centre at 19, and 19 - 12 + 1 = 8
    // leaves 8 above and below a button 24 high.
    rects[i] = QRect(QPoint(x, row.center().y() - size.height() / 2 + 1), size);
    x -= gap;
  }
  return rects;
}

int rowButtonAt(const QList<QRect>& rects, const QPoint& point) {
  for (qsizetype i = 0; i < rects.size(); ++i)
    if (rects[i].contains(point)) return static_cast<int>(i);
  return -1;
}

void paintRowButtons(QPainter* painter, const QStyleOptionViewItem& option, const QList<RowButton>& buttons,
                     const QList<QRect>& rects, int hovered, const QFont& font) {
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  painter->save();
  painter->setFont(font);
  for (qsizetype i = 0; i < buttons.size() && i < rects.size(); ++i) {
    QStyleOptionButton button;
    button.rect = rects[i];
    button.palette = option.palette;
    button.fontMetrics = QFontMetrics(font);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // A `hovered` of -1, as rowButtonAt() returns for a miss, lights no button.
    if (i == hovered) button.state |= QStyle::State_MouseOver;
    button.text = buttons[i].text;
    if (!buttons[i].symbol.isEmpty()) {
      button.icon = symbol(buttons[i].symbol, option.palette.color(QPalette::ButtonText));
      button.iconSize = QSize(iconSize, iconSize);
    }
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
  }
  painter->restore();
}
