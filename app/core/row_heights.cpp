/*
 * Keeps running sums of row heights: edits only lower the mark up to which the sums hold, and each
 * position query first brings them up to date.
 */
#include "core/row_heights.h"

#include <algorithm>

void RowHeights::reset(std::vector<int> heights) {
  heights_ = std::move(heights);
  tops_.assign(heights_.size() + 1, 0);
  clean_ = 0;
}

void RowHeights::set(int row, int height) {
  if (heights_[size_t(row)] == height) return;
  heights_[size_t(row)] = height;
  clean_ = std::min(clean_, size_t(row));
}

void RowHeights::sum() const {
  if (clean_ >= heights_.size()) return;
  for (size_t i = clean_; i < heights_.size(); ++i) tops_[i + 1] = tops_[i] + heights_[i];
  clean_ = heights_.size();
}

qint64 RowHeights::top(int row) const {
  sum();
  return tops_[size_t(std::clamp(row, 0, count()))];
}

qint64 RowHeights::total() const {
  sum();
  return tops_.back();
}

int RowHeights::rowAt(qint64 y) const {
  if (heights_.empty()) return -1;
  sum();
  // The total is left out of the search. Heights 10, 0, 20 give tops 0, 10, 10, so y = 10 finds
  // row 2, past the empty row.
  const auto after = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
  return std::clamp(int(after - tops_.begin()) - 1, 0, count() - 1);
}
