#pragma once
// The contributors' data: one row per author of the index (or only the one
// author a filter names exactly), in text order, with the sums the page
// writes and the folders of the files the author changed; and the tree model
// over those rows: authors at the top, their folders below. Built once per
// index and filter, never while painting.

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/index.h"
#include "core/stats.h"
#include "core/task.h"

struct Contributor {
  QString author;
  qint64 commits = 0;
  qint64 files = 0;  // distinct paths after the change (renames count the new path)
  qint64 add = 0;
  qint64 del = 0;
  CommitRef newest;
  CommitRef oldest;
  QStringList folders;  // parent folders of those paths, "" for the top level, in text order
};

// The listed authors of `index`: all for an empty filter, else the one whose
// text equals it. Empty once `task` is cancelled.
QList<Contributor> contributors(const Index& index, const QString& filter, const Task& task = {});

// "%lld commits · %lld files · +%lld −%lld · first – last".
QString contributorSummary(const Contributor& row);
// A folder as listed: "/" for the top level.
QString folderTitle(const QString& folder);

class AuthorsModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role {
    SummaryRole = Qt::UserRole,  // author rows
    SubjectRole,                 // author rows: the newest commit's subject
  };

  using QAbstractItemModel::QAbstractItemModel;

  void setRows(QList<Contributor> rows);
  const QList<Contributor>& rows() const { return rows_; }
  bool isAuthor(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  // Folder rows carry their author's row + 1 as internal id; author rows 0.
  QList<Contributor> rows_;
};
