#pragma once
// What the inspector shows for the selected path, derived afresh on every
// change: the root or a folder (its files and lines) or a file (its facts at
// the tip, from the history and about its ownership). Texts are final, in
// the user's locale; the view only places them.

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

#include <optional>

#include "core/index.h"
#include "core/records.h"

struct Labelled {
  QString title;
  QString value;
};

// The root ("") or a folder (a path ending in "/").
bool isFolderPath(const QString& path);

struct FolderFacts {
  QStringList files;  // in the report's order
  Labelled count;     // "Files"
  Labelled lines;     // "Lines"
};

FolderFacts folderFacts(const QString& path, const Report& report, const Index& index);

struct FileFacts {
  std::optional<File> tip;  // the file in the tip snapshot
  QList<Labelled> tipRows;  // language with the size, "Lines"; only with `tip`
  QList<Labelled> historyRows;  // "Commits", "Contributors", "First seen", "Last modified"
  qint64 added = 0;
  qint64 deleted = 0;
  std::optional<Labelled> share;  // "Top share"; only for files of the tip
  QString lead;                   // the lead author, "Shared lead" or "No history"
  QList<CommitRef> recent;        // the newest four
  QString travel;  // the newest commit on the first-parent timeline, "" for none
};

FileFacts fileFacts(const QString& path, const Report& report, const Index& index);

// A list of paths, for browsing a folder.
class PathList : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void setPaths(const QStringList& paths);
  const QStringList& paths() const { return paths_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QStringList paths_;
};
