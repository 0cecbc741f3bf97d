#pragma once
// HeatMap: commits per day over the 364 days that end today, 52 columns of
// seven days, left to right in time. The pointer names the day of the cell
// under it (gaps count for the cell to their left or above; a drag beyond
// the edges keeps to the nearest edge cell); leaving names none.

#include <QList>
#include <QWidget>

#include <optional>

class HeatMap : public QWidget {
  Q_OBJECT

 public:
  explicit HeatMap(QWidget* parent = nullptr);

  // Commits of each cell, oldest first.
  void setCounts(const QList<qint64>& counts);

 signals:
  // The cell under the pointer, 0 to 363, or none.
  void hovered(std::optional<int> cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QList<qint64> counts_;
  std::optional<int> hover_;
};
