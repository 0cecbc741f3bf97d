#pragma once
// RowTable: the item model of a table page: one value type per row, a fixed
// list of columns that each turn a row into its text, alignment and sort key.
// setRows() replaces every row at once (a model reset), which is how pages
// apply a background result. Subclasses add roles by overriding value().

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// One column: its header, its text, its alignment and the value it sorts by.
template <class Row>
struct RowColumn {
  using Value = std::function<QVariant(const Row&)>;
  RowColumn(QString title, Value display, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
            Value sortKey = nullptr)
      : title(std::move(title)), display(std::move(display)), alignment(alignment), sortKey(std::move(sortKey)) {}

  QString title;
  Value display;
  Qt::Alignment alignment;
  Value sortKey;  // none: sorts by the text
};

template <class Row>
class RowTable : public QAbstractTableModel {
 public:
  using Column = RowColumn<Row>;
  // The raw value a sorting proxy compares; the display text when a column has none.
  static constexpr int SortRole = Qt::UserRole;

  explicit RowTable(QList<Column> columns, QObject* parent = nullptr)
      : QAbstractTableModel(parent), columns_(std::move(columns)) {}

  void setRows(QList<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const QList<Row>& rows() const { return rows_; }
  const Row& rowAt(int row) const { return rows_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    return value(rows_.at(index.row()), index.column(), role);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_.at(section).title;
    if (role == Qt::TextAlignmentRole) return static_cast<int>(columns_.at(section).alignment);
    return {};
  }

 protected:
  virtual QVariant value(const Row& row, int column, int role) const {
    const Column& c = columns_.at(column);
    switch (role) {
      case Qt::DisplayRole: return c.display(row);
      case Qt::TextAlignmentRole: return static_cast<int>(c.alignment);
      case SortRole: return c.sortKey ? c.sortKey(row) : c.display(row);
      default: return {};
    }
  }

 private:
  const QList<Column> columns_;
  QList<Row> rows_;
};
