/*
 * Joins revisions with their indexed commits and answers questions about the resulting list: which
 * row is current, largest or nearest to a date, and which engine arguments fetch its patch or
 * source. A row's commit may be null, and the free functions allow for that. The list model
 * instead drops such rows when it is filled, so its row numbers can be lower than positions in the
 * joined list.
 */
#include "analysis/file_timeline_model.h"

#include "core/presentation.h"

#include <QSet>

#include <cmath>
#include <limits>

QList<TimelineRow> timelineRows(const QList<Revision>& revisions, const QHash<QString, CommitRef>& lookup) {
  QList<TimelineRow> rows;
  rows.reserve(revisions.size());
  // A hash the index does not know yields a null commit, and the row is kept.
  for (const Revision& revision : revisions) rows.append({revision, lookup.value(revision.Hash)});
  return rows;
}

qsizetype currentRevision(const QList<TimelineRow>& rows, const std::optional<QString>& selection) {
  if (selection)
    for (qsizetype i = 0; i < rows.size(); ++i)
      if (rows[i].revision.Hash == *selection) return i;
  return 0;
}

// Compares added plus deleted lines, and equals keep the earlier row: totals of 7, 7 and 10 give
// 2, while 7 and 7 give 0. An empty list also gives 0, so callers check for rows first.
qsizetype largestRevision(const QList<TimelineRow>& rows) {
  qsizetype best = 0;
  for (qsizetype i = 1; i < rows.size(); ++i) {
    const Revision& r = rows[i].revision;
    const Revision& b = rows[best].revision;
    if (r.Add + r.Del > b.Add + b.Del) best = i;
  }
  return best;
}

qsizetype nearestRevision(const QList<TimelineRow>& rows, const QDateTime& date) {
  if (rows.isEmpty()) return -1;
  const double at = double(date.toSecsSinceEpoch());
  const auto distance = [&](const TimelineRow& row) {
    // An unindexed revision stands at the distant past: farther than any other.
    return row.commit ? std::abs(at - double(row.commit->Date)) : std::numeric_limits<double>::infinity();
  };
  qsizetype best = 0;
  double nearest = distance(rows[0]);
  for (qsizetype i = 1; i < rows.size(); ++i) {
    const double d = distance(rows[i]);
    if (d < nearest) {
      nearest = d;
      best = i;
    }
  }
  // If no row has a commit, no distance beats the first infinite one and the answer is 0.
  return best;
}

qsizetype authorCount(const QList<TimelineRow>& rows) {
  QSet<QString> authors;
  for (const TimelineRow& row : rows)
    if (row.commit) authors.insert(row.commit->Author);
  return authors.size();
}

QString shortAuthor(const QString& author) {
  // Cuts at the first space followed by an angle bracket: "Ann <x>" becomes "Ann". A string
  // without one is returned whole.
  const qsizetype cut = author.indexOf(QStringLiteral(" <"));
  return cut < 0 ? author : author.left(cut);
}

QStringList diffArguments(const QString& root, const TimelineRow& row) {
  const Revision& r = row.revision;
  const QStringList parents =
      row.commit ? row.commit->Parents.split(u' ', Qt::SkipEmptyParts) : QStringList();
  // Without a known parent there is nothing to compare with, so the revision is shown by itself.
  // This covers both a root commit and one missing from the index; a merge is compared with its
  // first parent.
  if (parents.isEmpty()) return {QStringLiteral("show"), root, r.Hash, QString(), r.Path};
  return {QStringLiteral("diff"), root, parents.first(), r.Hash, r.Path, r.Old};
}

QStringList sourceArguments(const QString& root, const Revision& revision) {
  return {QStringLiteral("source"), root, revision.Blob};
}

std::optional<QColor> kindColor(const QString& kind, bool dark) {
  if (kind == u"D") return systemColor(SystemColor::Red, dark);
  if (kind == u"A") return systemColor(SystemColor::Green, dark);
  return std::nullopt;
}

TimelineModel::TimelineModel(QObject* parent) : QAbstractListModel(parent) {}

void TimelineModel::setRows(const QList<TimelineRow>& rows) {
  beginResetModel();
  rows_.clear();
  byHash_.clear();
  for (const TimelineRow& row : rows) {
    // data() reads row.commit without a check and depends on this skip. Of three rows with the
    // second unindexed, the third lands at model row 1.
    if (!row.commit) continue;
    // Taken before the append, the size is the row number the entry is about to get.
    byHash_.insert(row.revision.Hash, int(rows_.size()));
    rows_.append(row);
  }
  endResetModel();
}

int TimelineModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant TimelineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const TimelineRow& row = rows_[index.row()];
  const Revision& r = row.revision;
  switch (role) {
    case HashRole: return r.Hash;
    case LabelRole: return r.label();
    case KindRole: return r.Kind;
    case Qt::DisplayRole:
    case MessageRole: return row.commit->Message;
    case AddRole: return QStringLiteral("+%1").arg(r.Add);
    case DelRole: return QStringLiteral("−%1").arg(r.Del);
    case RenameRole: return r.Old.isEmpty() ? QString() : r.Old + QStringLiteral(" → ") + r.Path;
    case MetaRole: return date(row.commit.get()) + QStringLiteral(" · ") + row.commit->Author;
    case ColorRole: return ownerColor(row.commit->Author);
    case SourceRole: return !r.Blob.isEmpty();
    default: return {};
  }
}
