#pragma once
// The drawing of the blame page's lines: BlameDelegate paints one attributed
// line (age bar, author, date and commit columns from 610 points wide, line
// number, wrapped code with its colours and the filter marked) and measures
// it without laying out short lines; AgeLegend is the "Recent" to "1 year+"
// gradient.

#include <QStyledItemDelegate>
#include <QWidget>

class BlameDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit BlameDelegate(QObject* parent = nullptr);

  // From this list width on, rows show author, date and commit.
  static constexpr int wideWidth = 610;

  void setQuery(const QString& query) { query_ = query; }
  // The width rows are measured and drawn for.
  void setWidth(int width) { width_ = width; }
  int width() const { return width_; }
  bool wide() const { return width_ >= wideWidth; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // Where the code starts and how wide it may run, for a row this wide.
  int codeLeft() const;
  int codeWidth(int rowWidth) const;

  QString query_;
  int width_ = 0;
  // Measured once: sizeHint runs for every row at each layout.
  int lineHeight_ = 0;
  int charWidth_ = 0;
  int hashWidth_ = 0;
};

class AgeLegend : public QWidget {
  Q_OBJECT

 public:
  explicit AgeLegend(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {65, 6}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
