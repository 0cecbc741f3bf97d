#pragma once
// The blame page's data: which lines a filter shows, the line the detail
// panel describes, the colour of a line's age, the file a page starts on, and
// the list model of the shown lines. No widgets.

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

#include "core/records.h"

// The lines whose code or author contains `query` ignoring case, or whose
// commit id begins with it as typed; all of them for "".
QList<Attribution> shownLines(const QList<Attribution>& lines, const QString& query);

// The row of `shown` that the detail panel describes: the selected line's,
// else the first; none when nothing is shown.
std::optional<qsizetype> detailRow(const QList<Attribution>& shown, std::optional<qint64> selected);

// Orange for a change made now (or in the future), turning blue as it ages;
// `gray` from a year on.
QColor ageColor(qint64 date, qint64 now, const QColor& gray);

// The path a page opened on `path` blames: a file path as it is; for "" or a
// folder, its first file with counted lines, or "".
QString blamedPath(const QString& path, const QList<File>& files);

class BlameModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    LineRole = Qt::UserRole,  // qint64
    AuthorRole,
    DateRole,      // the numeric date text
    SecondsRole,   // qint64, for the age colour
    HashRole,      // the first 7 characters
    SelectedRole,  // bool
  };

  using QAbstractListModel::QAbstractListModel;

  // Replaces every row.
  void setLines(const QList<Attribution>& lines, std::optional<qint64> selected);
  void setSelected(std::optional<qint64> selected);

  const QList<Attribution>& lines() const { return lines_; }
  const Attribution& at(int row) const { return lines_[row]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int rowOf(std::optional<qint64> line) const;

  QList<Attribution> lines_;
  std::optional<qint64> selected_;
};
