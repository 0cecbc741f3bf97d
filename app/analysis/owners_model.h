#pragma once
// The ownership page's data. ownedDirectory() gathers, once per directory,
// every file below it with its lead, share and ranked authors, sorted by
// share (largest first, then path), and the directory's author totals; the
// query and the activity filters then only pick rows out of that order, so a
// keystroke costs one pass over the rows. OwnersModel shows the picked rows
// as a two-level tree: a file, and below it one line per author.

#include "core/ownership.h"
#include "core/records.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// One file of the directory, with what its row shows.
struct OwnerRow {
  QString path;
  std::optional<QString> lead;
  qint64 total = 0;
  double share = 0;
  std::optional<QDateTime> latest;
  QList<AuthorCount> ranked;  // most commits first, ties by name
};

struct AuthorTotal {
  QString name;
  qint64 total = 0;
  double share = 0;  // of the directory's grand total
};

struct OwnedDirectory {
  QList<OwnerRow> rows;     // by share descending, then path
  QList<AuthorTotal> top;   // at most five, by total descending, ties by name
  qsizetype authors = 0;    // distinct authors of the directory's files
};

// The files of `ownership` whose path starts with `directory` ("" for all).
OwnedDirectory ownedDirectory(const QHash<QString, Ownership>& ownership, const QString& directory);

// The activity filters of the page.
enum class OwnerFilter { all = 0, topShare = 1, inactive = 2 };

// The positions in `rows` that pass the query (path or an author name
// containing it, ignoring case) and the filter; `now` fixes the inactivity
// cutoff, 180 days before it.
QList<int> listedRows(const QList<OwnerRow>& rows, const QString& query, OwnerFilter filter,
                      const QDateTime& now);

// Every folder prefix of the files' paths, each ending in "/", ascending.
QStringList ownerFolders(const QList<File>& files);

// The second line of a file's row: its lead, "Shared lead" or "Unknown".
QString leadCaption(const OwnerRow& row);

class OwnersModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role {
    PathRole = Qt::UserRole + 1,  // file rows: the path; author rows: the name
    CaptionRole,                  // file rows: leadCaption()
    DateRole,                     // file rows: the latest change's date, "—" without
    ShareRole,                    // file rows: the share as text
    ColorRole,                    // file rows: the lead's colour, gray without
    ChangesRole,                  // author rows: "%lld / %lld changes"
  };

  explicit OwnersModel(QObject* parent = nullptr);

  // Shows `listed` positions of `directory`'s rows; the directory is shared, not copied.
  void show(std::shared_ptr<const OwnedDirectory> directory, QList<int> listed);

  bool isFile(const QModelIndex& index) const;
  // The row of a file index, or of an author index's file.
  const OwnerRow& rowOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const OwnedDirectory> directory_ = std::make_shared<const OwnedDirectory>();
  QList<int> listed_;
};
