/*
 * Holds the finder's results as a list model, with the highlight as one of its data roles.
 * setQuery() records the wanted text and setResult() the text the rows were found for; while they
 * differ, the state is busy and there is no choice.
 */
#include "kit/file_matches.h"

#include <algorithm>

#include "core/presentation.h"

namespace {

constexpr qsizetype kMost = 80;

}  // namespace

void FileMatches::setQuery(const QString& query) { query_ = query; }

void FileMatches::setResult(const QString& query, const QStringList& matches) {
  beginResetModel();
  matches_ = matches.mid(0, kMost);
  selected_ = 0;
  completed_ = query;
  endResetModel();
  // Emitted even if the row was 0 before, unlike in setSelected(), because the rows themselves are
  // new.
  emit selectedChanged(selected_);
}

FileMatches::Shows FileMatches::shows() const {
  if (!current()) return Shows::busy;
  return matches_.isEmpty() ? Shows::none : Shows::matches;
}

QString FileMatches::hint() const {
  // A full list counts as cut off, so exactly 80 matches get this hint too.
  if (matches_.size() == kMost) return QStringLiteral("First 80 matches \u00b7 Type more to narrow results");
  return QStringLiteral("\u2191 \u2193 to navigate \u00b7 Return to select \u00b7 Esc to close");
}

void FileMatches::down() {
  // On an empty list the inner bound is -1, and the outer max brings it back to 0.
  setSelected(std::max(0, std::min(int(matches_.size()) - 1, selected_ + 1)));
}

void FileMatches::up() { setSelected(std::max(0, selected_ - 1)); }

std::optional<QString> FileMatches::choice() const {
  if (!current() || selected_ < 0 || selected_ >= matches_.size()) return std::nullopt;
  return matches_[selected_];
}

QString FileMatches::path(int row) const {
  return row >= 0 && row < matches_.size() ? matches_[row] : QString();
}

int FileMatches::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(matches_.size());
}

QVariant FileMatches::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= matches_.size()) return {};
  switch (role) {
    case Qt::DisplayRole: return matches_[index.row()];
    case Qt::ToolTipRole: return plainTip(matches_[index.row()]);
    case HighlightRole: return index.row() == selected_;
    default: return {};
  }
}

void FileMatches::setSelected(int row) {
  if (row == selected_) return;
  const int old = selected_;
  // Set before the signals, since a view may read the highlight while handling them.
  selected_ = row;
  for (const int changed : {old, row})
    if (changed >= 0 && changed < matches_.size())
      emit dataChanged(index(changed), index(changed), {HighlightRole});
  emit selectedChanged(row);
}
