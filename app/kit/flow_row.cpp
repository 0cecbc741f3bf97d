/*
 * Lays items out line by line. One walk, arrange(), serves both measuring and placing, so the
 * height reported for a width agrees with the placement. Empty items, such as hidden widgets, take
 * no space and no gap.
 */
#include "kit/flow_row.h"

#include <QtAlgorithms>

#include <algorithm>

FlowRow::FlowRow(int spacing, QWidget* parent) : QLayout(parent), gap_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow() {
  // The layout owns its items; their widgets belong to the parent widget.
  qDeleteAll(items_);
}

void FlowRow::addItem(QLayoutItem* item) { items_.append(item); }

int FlowRow::count() const { return int(items_.size()); }

QLayoutItem* FlowRow::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

// The caller owns the taken item; the destructor no longer deletes it.
QLayoutItem* FlowRow::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowRow::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowRow::minimumSize() const {
  // As narrow as the widest item: anything wider wraps.
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  return size;
}

// The size of a single unwrapped line: widths 40 and 30 with a gap of 6 give 76.
QSize FlowRow::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += hint.width() + (shown++ ? gap_ : 0);
    height = std::max(height, hint.height());
  }
  return {width, height};
}

void FlowRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowRow::arrange(const QRect& rect, bool place) const {
  int x = rect.x(), y = rect.y(), line = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // right() is the last pixel inside, hence the + 1. With width 100, gap 6 and items of 40, 40
    // and 30, the third would span 92 to 122 and wraps. The first item of a line stays even if too
    // wide, which avoids an empty line.
    if (x > rect.x() && x + hint.width() > rect.right() + 1) {
      x = rect.x();
      y += line + gap_;
      line = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + gap_;
    line = std::max(line, hint.height());
  }
  return y + line - rect.y();
}
