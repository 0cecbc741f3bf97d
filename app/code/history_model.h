#pragma once
// The commit list's data: which commits a list shows (narrowed to a path,
// one page of 200 at a time), the engine requests behind its buttons, and the
// tree model of one page: commits as top-level rows, their changes below.
// No widgets; the texts are made in data(), for the rows a view asks about.

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

#include "core/index.h"
#include "core/records.h"

constexpr int historyPageSize = 200;

// The pages of a list of `count` commits when page `requested` is asked for:
// the last page and the one shown, the request clamped to the last.
struct HistoryPaging {
  qsizetype count = 0;
  int last = 0;
  int shown = 0;
  bool pager() const { return count > historyPageSize; }
  bool hasPrevious() const { return shown > 0; }
  bool hasNext() const { return shown < last; }
  // Where the shown page starts in the list.
  qsizetype start() const { return qsizetype(shown) * historyPageSize; }
  // "Page %lld of %lld · %lld <things>".
  QString text(const QString& things) const;
};
HistoryPaging historyPaging(qsizetype count, int requested);

// The commits a list narrowed to `path` shows: all of `commits` for "",
// else the index's history of the path; nothing without an index.
QList<Commit> listedCommits(const Index* index, const QList<Commit>& commits, const QString& path);

// The id of a commit's first parent, "" for a root commit.
QString firstParent(const Commit& commit);

// Engine requests for the source sheet.
QStringList patchRequest(const QString& root, const Commit& commit);
// The change's patch; the old path goes along so a rename pairs up.
QStringList diffRequest(const QString& root, const Commit& commit, const Change& change);
// The file at the first parent under its name there; none for a root commit.
std::optional<QStringList> beforeRequest(const QString& root, const Commit& commit, const Change& change);

// "%lld files   +%lld   −%lld" of a commit, and "+%lld  −%lld" of a change.
QString commitCounts(const Commit& commit);
QString changeCounts(const Change& change);
// "hash8  ·  Author  ·  date time".
QString commitMeta(const Commit& commit);

class HistoryModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role {
    MetaRole = Qt::UserRole,  // commit rows
    CountsRole,               // both
    TravelRole,               // commit rows: on the first-parent timeline
    BeforeRole,               // change rows: the commit has a first parent
    HashRole,                 // both: the commit's id
  };

  using QAbstractItemModel::QAbstractItemModel;

  // Replaces every row: the commits of one page, and the index that tells
  // which of them lie on the timeline.
  void setCommits(const QList<Commit>& commits, std::shared_ptr<const Index> index);

  bool isCommit(const QModelIndex& index) const;
  const Commit* commitAt(const QModelIndex& index) const;
  // The change of a change row; null for a commit row.
  const Change* changeAt(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // Change rows carry their commit's row + 1 as internal id; commit rows 0.
  QList<Commit> commits_;
  std::shared_ptr<const Index> index_;
};
