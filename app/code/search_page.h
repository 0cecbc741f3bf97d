#pragma once
// Search: the search page (page 7). Five modes: file names and commit
// messages or ids filtered live from `Store.query` on every change, and three
// that ask the engine for the text of the request (set by Return or
// "Search"): files holding it at the tip, commits deleting a path holding it,
// commits changing how often it occurs. One engine search at a time, keyed by
// the request: the same text again starts nothing, "Cancel" or a mode change
// ends it and its process. A failure goes to `Store.error` and keeps the
// earlier hits. Files are listed 200 a page and open in the source sheet;
// commits go to the embedded commit list.

#include <QSet>
#include <QString>

#include "code/search_model.h"
#include "core/job_tracker.h"
#include "core/records.h"
#include "kit/page.h"

class History;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class SegmentedPicker;
class Spinner;
template <class Row>
class RowTable;

class Search : public Page {
  Q_OBJECT

 public:
  Search(Store& s, const Report& r, QWidget* parent = nullptr);

  SearchMode mode() const { return SearchMode(mode_); }
  const QString& request() const { return request_; }
  const QSet<QString>& hits() const { return hits_; }
  bool busy() const { return busy_; }

  // As the user does it.
  void setMode(SearchMode mode);
  void submit();                // Return in the field
  void pressSearchButton();     // "Search" or "Cancel"
  void openFile(int row);       // a file row of the shown page

  SegmentedPicker* modes() const { return modes_; }
  QLineEdit* field() const { return field_; }
  QPushButton* searchButton() const { return button_; }
  Spinner* spinner() const { return spinner_; }
  QLabel* note() const { return note_; }
  QWidget* pager() const { return pager_; }
  QLabel* pagerText() const { return pagerText_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QListView* fileList() const { return files_; }
  // The files of the shown page.
  QList<File> shownFiles() const;
  History* commits() const { return history_; }
  const JobTracker& searches() const { return search_; }

 protected:
  void storeChanged() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setRequest(const QString& request);
  void setBusy(bool busy);
  void present();
  void showFilePage(int page);

  Report r_;
  int mode_ = 0;
  QString request_;
  QSet<QString> hits_;
  bool busy_ = false;
  int filePage_ = 0;
  QString query_;  // the query the results were made for
  QList<File> matchedFiles_;
  JobTracker search_{this};

  SegmentedPicker* modes_;
  QLineEdit* field_;
  QPushButton* button_;
  Spinner* spinner_;
  QStackedWidget* results_;
  QWidget* pager_;
  QPushButton* previous_;
  QLabel* pagerText_;
  QPushButton* next_;
  QListView* files_;
  RowTable<File>* filesModel_;
  QLabel* note_;
  History* history_;
};
