/*
 * Models one page of commits as a two-level tree and works out the page numbers, texts and engine
 * requests that go with it. setCommits() stores the page; from then on index() and parent() encode
 * the tree in row numbers and internal ids alone, with no node objects. commitAt() and changeAt()
 * turn an index back into a record, and data() uses both to format a text when its role is asked
 * for. The records live in commits_, so a pointer or index kept across setCommits() no longer fits
 * the rows.
 */
#include "code/history_model.h"

#include <QLocale>

#include <algorithm>

#include "core/date_style.h"

HistoryPaging historyPaging(qsizetype count, int requested) {
  HistoryPaging paging;
  paging.count = count;
  // Pages count from zero: 200 commits give 199 / 200 = 0 and 201 give 200 / 200 = 1. An empty
  // list has page 0 as its last.
  paging.last = count > 0 ? static_cast<int>((count - 1) / historyPageSize) : 0;
  paging.shown = std::clamp(requested, 0, paging.last);
  return paging;
}

QString HistoryPaging::text(const QString& things) const {
  // The noun is appended after the last arg(), so a percent sign in it is not taken for a
  // placeholder.
  return QStringLiteral("Page %1 of %2 \u00b7 %3 ").arg(shown + 1).arg(last + 1).arg(count) + things;
}

QList<Commit> listedCommits(const Index* index, const QList<Commit>& commits, const QString& path) {
  if (path.isEmpty()) return commits;
  if (!index) return {};
  return index->history(path, commits);
}

QString firstParent(const Commit& commit) {
  // Returns in its first pass, so the further parents of a merge are ignored. Skipping empty parts
  // keeps a leading space from yielding an empty id.
  for (const QStringView piece : QStringView(commit.Parents).split(u' ', Qt::SkipEmptyParts))
    return piece.toString();
  return {};
}

QStringList patchRequest(const QString& root, const Commit& commit) {
  return {QStringLiteral("show"), root, commit.Hash};
}

QStringList diffRequest(const QString& root, const Commit& commit, const Change& change) {
  // The empty fourth element keeps a place of its own; the paths start at the fifth, the current
  // one before the old.
  QStringList request{QStringLiteral("show"), root, commit.Hash, QString()};
  for (const QString& path : {change.Path, change.Old})
    if (!path.isEmpty()) request << path;
  return request;
}

std::optional<QStringList> beforeRequest(const QString& root, const Commit& commit, const Change& change) {
  const QString parent = firstParent(commit);
  if (parent.isEmpty()) return std::nullopt;
  // After a rename the parent knows the file by its old path, so that one wins when it is set.
  return QStringList{QStringLiteral("before"), root, parent, change.Old.isEmpty() ? change.Path : change.Old};
}

QString commitCounts(const Commit& commit) {
  qint64 added = 0;
  qint64 deleted = 0;
  for (const Change& change : commit.Changes) {
    added += change.Add;
    deleted += change.Del;
  }
  return QStringLiteral("%1 files   +%2   \u2212%3").arg(commit.Changes.size()).arg(added).arg(deleted);
}

QString changeCounts(const Change& change) {
  return QStringLiteral("+%1  \u2212%2").arg(change.Add).arg(change.Del);
}

QString commitMeta(const Commit& commit) {
  return QStringList{commit.Hash.left(8), commit.Author, formatDate(commit.Date, skeleton::dateTime)}.join(
      QStringLiteral("  \u00b7  "));
}

void HistoryModel::setCommits(const QList<Commit>& commits, std::shared_ptr<const Index> index) {
  // The internal ids encode rows of commits_, so the swap has to sit inside the reset, which makes
  // views drop the indexes they hold.
  beginResetModel();
  commits_ = commits;
  index_ = std::move(index);
  endResetModel();
}

bool HistoryModel::isCommit(const QModelIndex& index) const { return index.isValid() && index.internalId() == 0; }

const Commit* HistoryModel::commitAt(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  // Works for both kinds of row: a change row with internal id 4 belongs to commits_[3].
  const qsizetype row = index.internalId() == 0 ? index.row() : static_cast<qsizetype>(index.internalId()) - 1;
  return row >= 0 && row < commits_.size() ? &commits_[row] : nullptr;
}

const Change* HistoryModel::changeAt(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == 0) return nullptr;
  const Commit* commit = commitAt(index);
  return commit && index.row() < commit->Changes.size() ? &commit->Changes[index.row()] : nullptr;
}

QModelIndex HistoryModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return row < commits_.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
  if (!isCommit(parent) || row >= commits_[parent.row()].Changes.size()) return {};
  // The second change of the commit in row 3 becomes row 1 with id 4; parent() takes the 1 off
  // again and returns row 3 with id 0.
  return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex HistoryModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(commits_.size());
  if (parent.column() != 0 || !isCommit(parent)) return 0;
  return static_cast<int>(commits_[parent.row()].Changes.size());
}

int HistoryModel::columnCount(const QModelIndex&) const { return 1; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  const Commit* commit = commitAt(index);
  if (!commit) return {};
  // Answered before the rows are told apart, because commitAt() finds the owning commit for a
  // change row too.
  if (role == HashRole) return commit->Hash;
  if (const Change* change = changeAt(index)) {
    // Every branch returns, so a change row never falls through to the commit texts below.
    switch (role) {
      case Qt::DisplayRole:
      case Qt::ToolTipRole: return change->Path;
      case CountsRole: return changeCounts(*change);
      case BeforeRole: return !firstParent(*commit).isEmpty();
      default: return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole: return commit->Message;
    case Qt::ToolTipRole: return commit->Message.isEmpty() ? QVariant() : QVariant(commit->Message);
    case MetaRole: return commitMeta(*commit);
    case CountsRole: return commitCounts(*commit);
    case TravelRole: return index_ && index_->position.contains(commit->Hash);
    default: return {};
  }
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
