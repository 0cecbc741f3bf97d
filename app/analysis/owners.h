#pragma once
// Owners: who changed the tracked files (page 11). For the chosen directory
// it shows the five authors with the most file changes and every file with
// its lead, share and last change, narrowed by a query (path or author name)
// and an activity filter. The directory's rows, totals and the folder list
// are gathered once per directory; a keystroke only picks rows. Counts cover
// the whole history whatever the period.

#include <QString>

#include <memory>

#include "analysis/owners_model.h"
#include "core/records.h"
#include "kit/page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeView;
class QVBoxLayout;
class SegmentedPicker;

class Owners : public Page {
  Q_OBJECT

 public:
  Owners(Store& s, const Report& r, QWidget* parent = nullptr);

  // Every folder prefix of the files' paths, each ending in "/", ascending.
  static QStringList folders(const QList<File>& files);

  QString directory() const { return directory_; }
  void setDirectory(const QString& directory);
  int filter() const { return filter_; }
  void setFilter(int filter);
  QString query() const { return query_; }
  void setQuery(const QString& query);

  const OwnedDirectory& owned() const { return *owned_; }
  OwnersModel* model() const { return model_; }
  QTreeView* list() const { return list_; }

  // The buttons of a file row, as a click on them does it.
  void choose(const QModelIndex& index);
  void timeline(const QModelIndex& index);

 private:
  void gather();
  void relist();
  void showAuthors();

  Report r_;
  QString directory_;
  int filter_ = 0;
  QString query_;
  std::shared_ptr<const OwnedDirectory> owned_;

  QComboBox* directories_;
  QLineEdit* field_;
  QLabel* heading_;
  QVBoxLayout* authors_;
  QWidget* authorRows_ = nullptr;
  SegmentedPicker* filters_;
  QLabel* count_;
  QStackedWidget* body_;
  OwnersModel* model_;
  QTreeView* list_;
};
