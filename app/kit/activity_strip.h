#pragma once
// ActivityStrip: the thin bar chart of files changed per commit, max-pooled to
// at most one bar per 4 points, with a cursor at the current commit. Its
// values are fixed when it is built; the cursor follows setStep(). The
// geometry is a pure function so it can be checked without drawing.

#include <QList>
#include <QRectF>
#include <QWidget>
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

StripGeometry stripGeometry(const QList<qint64>& values, qint64 step, double width, double height);

class ActivityStrip : public QWidget {
  Q_OBJECT

 public:
  ActivityStrip(QList<qint64> values, qint64 step, QWidget* parent = nullptr);

  const QList<qint64>& values() const { return values_; }
  qint64 step() const { return step_; }
  void setStep(qint64 step);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QList<qint64> values_;
  qint64 step_;
};
