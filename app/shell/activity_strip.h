#pragma once
// ActivityStrip: the thin bar chart of files changed per commit, max-pooled to
// at most one bar per 4 points, with a cursor at the current commit. Its
// values and step are fixed when it is built. The geometry is a pure
// function so it can be checked without drawing.

#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

struct StripBar {
  QRectF rect;
  bool accent = false;  // at or left of the cursor
};

struct StripGeometry {
  std::vector<StripBar> bars;
  std::optional<QRectF> cursor;  // none when nothing is drawn
};

StripGeometry stripGeometry(const std::vector<int64_t>& values, int64_t step, double width, double height);

class ActivityStrip : public QWidget {
  Q_OBJECT

 public:
  ActivityStrip(std::vector<int64_t> values, int64_t step, QWidget* parent = nullptr);

  const std::vector<int64_t>& values() const { return values_; }
  int64_t step() const { return step_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::vector<int64_t> values_;
  const int64_t step_;
};
