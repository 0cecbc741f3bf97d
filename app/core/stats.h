#pragma once
// Stats: what one path or one author gathered over the history: the commits
// in the order recorded, the distinct authors (in the order first recorded),
// lines added and deleted. Commits are held by shared reference, so many
// tables can list one commit without copying it. Flat lists rather than hash
// sets, as the index holds one Stats per path of the history.

#include "core/records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

using CommitRef = std::shared_ptr<const Commit>;

struct Stats {
  QList<CommitRef> commits;
  QStringList people;  // distinct
  qint64 add = 0;
  qint64 del = 0;

  qsizetype count() const { return commits.size(); }
  qint64 churn() const { return add + del; }

  // Appends the commit, notes its author, adds the change's lines.
  void record(const CommitRef& commit, const Change& change);
  // The same with line sums of a whole commit.
  void record(const CommitRef& commit, qint64 added, qint64 deleted);
};

// References to the commits of one list, made on demand. They share the
// list's storage (an implicitly shared copy of it), so no commit is copied.
// Each thread that records references keeps its own share: the references of
// one share count on one counter, which threads would otherwise fight over.
class CommitShare {
 public:
  explicit CommitShare(const QList<Commit>& commits)
      : list_(std::make_shared<const QList<Commit>>(commits)) {}

  qsizetype size() const { return list_->size(); }
  const Commit& at(qsizetype i) const { return list_->at(i); }
  CommitRef ref(qsizetype i) const { return CommitRef(list_, list_->constData() + i); }

 private:
  std::shared_ptr<const QList<Commit>> list_;
};

// The commits behind the references, in order.
QList<Commit> commitsOf(const QList<CommitRef>& refs);
