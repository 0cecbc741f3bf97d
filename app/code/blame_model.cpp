/*
 * Filters blamed lines and serves them to the list, and holds the small rules for choosing a
 * detail row, an age colour and a file to blame. The selection is kept as a line number and not as
 * a row, because filtering shifts the rows; `rowOf` and `detailRow` translate it when needed.
 */
#include "code/blame_model.h"

#include "core/date_style.h"

QList<Attribution> shownLines(const QList<Attribution>& lines, const QString& query) {
  if (query.isEmpty()) return lines;
  QList<Attribution> shown;
  // Code and author match anywhere in any case, while a hash must begin with the query exactly as
  // typed.
  for (const Attribution& line : lines)
    if (line.Code.contains(query, Qt::CaseInsensitive) || line.Author.contains(query, Qt::CaseInsensitive) ||
        line.Hash.startsWith(query))
      shown << line;
  return shown;
}

std::optional<qsizetype> detailRow(const QList<Attribution>& shown, std::optional<qint64> selected) {
  if (shown.isEmpty()) return std::nullopt;
  if (selected)
    for (qsizetype row = 0; row < shown.size(); ++row)
      if (shown[row].Line == *selected) return row;
  return 0;
}

QColor ageColor(qint64 date, qint64 now, const QColor& gray) {
  // A date ahead of `now` counts as 0 days.
  const double days = std::max(0.0, double(now - date) / 86400.0);
  if (days >= 365) return gray;
  // The hue runs from 0.07 today through 0.36 after half a year towards 0.65 just before gray
  // takes over.
  return QColor::fromHsvF(float(0.07 + days / 365.0 * 0.58), 0.7f, 0.9f);
}

QString blamedPath(const QString& path, const QList<File>& files) {
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) return path;
  // "src/" picks the first file below it that has lines; an empty path is a prefix of every file.
  for (const File& file : files)
    if (file.Lines > 0 && file.Path.startsWith(path)) return file.Path;
  return {};
}

void BlameModel::setLines(const QList<Attribution>& lines, std::optional<qint64> selected) {
  beginResetModel();
  lines_ = lines;
  selected_ = selected;
  endResetModel();
}

int BlameModel::rowOf(std::optional<qint64> line) const {
  if (!line) return -1;
  for (qsizetype row = 0; row < lines_.size(); ++row)
    if (lines_[row].Line == *line) return int(row);
  return -1;
}

void BlameModel::setSelected(std::optional<qint64> selected) {
  // Looked up before the selection is overwritten, so the old row is repainted too; a hidden line
  // gives -1 and is skipped.
  const int before = rowOf(selected_);
  selected_ = selected;
  const int after = rowOf(selected_);
  for (const int row : {before, after})
    if (row >= 0) emit dataChanged(index(row), index(row), {SelectedRole});
}

int BlameModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

QVariant BlameModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size()) return {};
  const Attribution& line = lines_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return line.Code;
    case Qt::ToolTipRole:
    case AuthorRole: return line.Author;
    case LineRole: return line.Line;
    case DateRole: return formatDate(line.Date, skeleton::numeric);
    case SecondsRole: return line.Date;
    case HashRole: return line.Hash.left(7);
    case SelectedRole: return selected_ && *selected_ == line.Line;
    default: return {};
  }
}
