/*
 * Filters suggestions and commits for the advisor page and serves the listed suggestions to a view
 * as a flat list. The free functions keep no state; advisorRows yields rows for setRows, which
 * takes the review states beside them. setRows compares before it resets, so repeated refreshes
 * with equal data leave the view alone, and data() works out a role's value when asked.
 */
#include "analysis/advisor_model.h"

#include "core/presentation.h"

#include <algorithm>
#include <limits>

namespace {

bool same(const Suggestion& a, const Suggestion& b) {
  return a.id == b.id && a.source == b.source && a.shared == b.shared && a.total == b.total;
}

bool touches(const Commit& commit, const QString& path) {
  return std::any_of(commit.Changes.begin(), commit.Changes.end(),
                     [&](const Change& change) { return change.Path == path; });
}

}  // namespace

// For example, " M src/a.cpp" gives "src/a.cpp"; a line of three characters or fewer gives an
// empty string.
QString changedPath(const QString& line) { return line.mid(3); }

QList<Suggestion> advisorRows(const QList<Suggestion>& candidates, const QMap<QString, QString>& dismissed,
                              bool includeHidden) {
  if (includeHidden) return candidates;
  QList<Suggestion> rows;
  for (const Suggestion& suggestion : candidates)
    if (!dismissed.contains(suggestion.id)) rows.append(suggestion);
  return rows;
}

QList<Commit> evidenceCommits(const QList<Commit>& commits, const Suggestion& suggestion, const QDateTime& cutoff) {
  QList<Commit> kept;
  // Without a valid cutoff the bound is the smallest qint64, so no commit is too old.
  const qint64 from = cutoff.isValid() ? cutoff.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
  for (const Commit& commit : commits) {
    // A blank in Parents separates two parents, which marks a merge. A commit with 50 changes
    // still passes, one with 51 does not.
    if (commit.Date < from || commit.Parents.contains(u' ') || commit.Changes.size() > 50) continue;
    if (touches(commit, suggestion.source) && touches(commit, suggestion.id)) kept.append(commit);
  }
  return kept;
}

SuggestionsModel::SuggestionsModel(QObject* parent) : QAbstractListModel(parent) {}

void SuggestionsModel::setRows(const QList<Suggestion>& rows, const QMap<QString, QString>& states) {
  // Keeps only the marks of listed rows, so a mark on an unlisted path does not cause a reset.
  QMap<QString, QString> shown;
  for (const Suggestion& row : rows)
    if (const auto state = states.constFind(row.id); state != states.cend()) shown.insert(row.id, *state);
  if (shown == states_ && std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(), same)) return;
  beginResetModel();
  rows_ = rows;
  states_ = shown;
  endResetModel();
}

int SuggestionsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant SuggestionsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Suggestion& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case IdRole: return row.id;
    case ConfidenceRole: return percent(row.confidence());
    case ValueRole: return row.confidence();
    case StateRole: return states_.value(row.id, QStringLiteral("Review"));
    case EvidenceRole:
      // One pass over the pattern, so a path holding "%1" is shown as it is.
      return QStringLiteral("Changed together in %1 of %2 commits touching %3")
          .arg(QString::number(row.shared), QString::number(row.total), row.source);
    default: return {};
  }
}
