#pragma once
// CodeRowsView: the reader's rows in one custom-painted scroll view. Every
// row's height comes from its monospaced column counts; rows on screen are
// laid out exactly (their heights corrected, the top row held in place) and
// highlighted only then. A header row spans the width; in split mode other
// rows show two cells. Mouse selection stays on one side and copies code,
// never line numbers (Ctrl+C).

#include "core/highlight.h"
#include "core/reader_rows.h"
#include "core/row_heights.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <array>
#include <map>
#include <memory>
#include <optional>

class QTextLayout;

class CodeRowsView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CodeRowsView(QWidget* parent = nullptr);

  void setRows(std::shared_ptr<const ReaderRows> rows, bool patch, bool split);
  void setFontSize(int size);
  void setQuery(const QString& query);
  void setCurrent(std::optional<int> row);
  void scrollToRow(int row, bool centred);

  int rowCount() const { return heights_.count(); }
  const CodeRow& row(int index) const { return rows_->rows[index]; }
  // Geometry in points, for the reader's own checks.
  qreal numberWidth() const { return size_ * 3.5; }
  int minimumRowHeight() const { return size_ + 6; }
  int rowHeight(int index) const { return heights_.height(index); }
  // The row's place in the viewport.
  QRect rowRect(int index) const;
  // The first and last rows on screen; -1 without rows.
  std::pair<int, int> rowsOnScreen() const;
  const QFont& codeFont() const { return code_; }
  const QFont& numberFont() const { return numbers_; }

  QString selectedText() const;
  void copy() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Cell {
    std::optional<CodeLine> line;
    bool header = false;
    std::shared_ptr<QTextLayout> layout;  // the whole line, wrapped; null for a long line
    std::vector<qsizetype> breaks;        // a long line's cut points
    Highlighted colours;
    mutable std::map<int, std::shared_ptr<QTextLayout>> pieces;  // a long line's laid-out lines
    int lines = 1;
  };
  struct Laid {
    int height = 0;
    std::array<Cell, 2> cells;
  };
  // A place in the text: row, side (0 or 1), UTF-16 offset.
  struct Place {
    int row = 0;
    int side = 0;
    qsizetype offset = 0;
  };
  struct CellBox {
    qreal x = 0;
    qreal width = 0;
  };

  void refont();
  void remeasure();
  void invalidate();
  void updateRange();
  qint64 contentY(int row) const;
  // Lays out the rows now on screen exactly, keeping the top row in place.
  void settle();
  const Laid& laid(int row);
  Cell layCell(const std::optional<CodeLine>& line, bool header, qreal width) const;
  int estimate(int row) const;
  std::array<CellBox, 2> boxes(const CodeRow& row) const;
  qreal textX(bool header) const;
  qreal textWidth(qreal cellWidth, bool header) const;
  int perLine(qreal width) const;
  QTextLayout* piece(const Cell& cell, int index) const;
  void paintCell(QPainter& painter, const Cell& cell, const CellBox& box, qreal top, qreal height, int row,
                 int side);
  std::optional<Place> placeAt(QPoint point, std::optional<int> side);
  std::pair<qsizetype, qsizetype> selectionIn(int row, int side) const;

  std::shared_ptr<const ReaderRows> rows_;
  bool patch_ = false;
  bool split_ = false;
  int size_ = 13;
  QFont code_;
  QFont numbers_;
  qreal lineHeight_ = 1;
  qreal advance_ = 1;
  QString query_;
  std::optional<int> current_;
  RowHeights heights_;
  QHash<int, Laid> laid_;
  std::optional<Place> anchor_;
  std::optional<Place> caret_;
  bool selecting_ = false;
};
