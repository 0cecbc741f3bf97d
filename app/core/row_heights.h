#pragma once
// RowHeights: the height of every row of the reader and where each row
// starts, for scrolling through many rows. Tops are summed again only from
// the first row whose height changed, and only when next asked for.

#include <QtGlobal>

#include <vector>

class RowHeights {
 public:
  void reset(std::vector<int> heights);
  void set(int row, int height);

  int count() const { return int(heights_.size()); }
  int height(int row) const { return heights_[size_t(row)]; }
  qint64 top(int row) const;
  qint64 total() const;
  // The row that covers `y` (clamped to the rows); -1 without rows.
  int rowAt(qint64 y) const;

 private:
  void sum() const;

  std::vector<int> heights_;
  mutable std::vector<qint64> tops_;  // one more than rows: the last is the total
  mutable size_t clean_ = 0;          // tops_ up to this index are right
};
