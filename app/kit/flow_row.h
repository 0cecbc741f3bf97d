#pragma once
// FlowRow: a row of widgets, left to right at their size hints, that wraps
// onto further lines when the row is narrower than its widgets, so a narrow
// column shows every button whole instead of cutting the last ones off.

#include <QLayout>
#include <QList>

class FlowRow : public QLayout {
 public:
  explicit FlowRow(int spacing, QWidget* parent = nullptr);
  ~FlowRow() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the visible items inside `rect` (or only measures when `place` is
  // false) and returns the height used.
  int arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  int gap_;
};
