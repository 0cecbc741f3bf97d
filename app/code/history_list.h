#pragma once
// History: the commit list. It lists the given commits in their order, 200 a
// page, each expandable to its changed files, with the requests that fill the
// source sheet (a commit's patch, a file's diff, the file before the commit)
// and a jump of the time machine to commits of the first-parent timeline.
// With the filter on it narrows itself to the commits of the selected path.
// Page 6 lists the report's commits with the filter on; the search page and
// the evidence sheets embed it over their own commits with the filter off.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "code/history_model.h"
#include "core/records.h"
#include "kit/page.h"

class QLabel;
class QPushButton;
class QTreeView;
class HistoryDelegate;

class History : public Page {
  Q_OBJECT

 public:
  // Page 6: the report's commits, narrowed to the selected path.
  History(Store& s, const Report& r, QWidget* parent = nullptr);
  History(Store& s, const QList<Commit>& commits, bool filter, QWidget* parent = nullptr);

  // New commits to list; the page returns to the first when the first commit changes.
  void setCommits(const QList<Commit>& commits);

  int shownPage() const { return paging_.shown; }
  const HistoryPaging& paging() const { return paging_; }
  QTreeView* list() const { return list_; }
  HistoryModel* model() const { return model_; }
  QPushButton* clearFilterButton() const { return clear_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QLabel* pagerText() const { return pagerText_; }

  // The buttons of the rows, as a click on them does it.
  void patch(const QModelIndex& index);
  void travel(const QModelIndex& index);
  void selectChange(const QModelIndex& index);
  void diff(const QModelIndex& index);
  void before(const QModelIndex& index);
  // The row's buttons by name, in their order, for the keyboard: Return runs
  // the first, the menu key (or a right click) offers them all.
  QList<std::pair<QString, std::function<void()>>> rowActions(const QModelIndex& index);

 protected:
  void storeChanged() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void relist();
  void showPage(int page);
  QString root() const;
  void offerActions(const QModelIndex& index, const QPoint& at);

  QList<Commit> commits_;
  bool filter_ = true;
  int page_ = 0;

  QString filterPath_;
  const Index* listedWith_ = nullptr;
  QList<Commit> listed_;
  HistoryPaging paging_;

  QPushButton* clear_ = nullptr;
  QWidget* pager_ = nullptr;
  QPushButton* previous_ = nullptr;
  QLabel* pagerText_ = nullptr;
  QPushButton* next_ = nullptr;
  QTreeView* list_ = nullptr;
  HistoryModel* model_ = nullptr;
  HistoryDelegate* delegate_ = nullptr;
};
