#pragma once
// The revision picker: a caption and a button naming the chosen commit
// ("hash8  Message", or "Select revision"). The button opens a RevisionList
// in a popup: a search field over the commits (ids by the lower-cased
// prefix, messages ignoring case), searched in the background and superseded
// by the next key, with a spinner while the current text is unanswered, and
// 100 commits a page. A click, Return on a row the arrow keys reach from the
// field, or Return in the field for the page's first row, chooses:
// the popup closes, then the choice is reported. Every opening starts afresh.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "code/revision_list_model.h"
#include "core/job_tracker.h"
#include "core/records.h"

class ElidedLabel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

class RevisionList : public QFrame {
  Q_OBJECT

 public:
  RevisionList(QList<Commit> commits, std::function<void(const QString&)> select, QWidget* parent = nullptr);

  // Whether the search for the current text is still unanswered.
  bool waiting() const;
  // The list the pages are cut from: all commits for "", else the last results.
  const QList<Commit>& shownList() const;
  int page() const { return page_; }
  void setPage(int page);
  // Return in the field.
  void submit();

  QLineEdit* field() const { return field_; }
  QListView* list() const { return list_; }
  RevisionsModel* model() const { return model_; }
  QLabel* pagerText() const { return pagerText_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  const JobTracker& searches() const { return search_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void search(const QString& query);
  void present();
  void choose(const QString& hash);

  const QList<Commit> commits_;
  std::function<void(const QString&)> select_;
  QString query_;
  QList<Commit> results_;
  QString completed_;
  int page_ = 0;
  JobTracker search_{this};

  QLineEdit* field_;
  QStackedWidget* body_;
  QListView* list_;
  RevisionsModel* model_;
  QPushButton* previous_;
  QLabel* pagerText_;
  QPushButton* next_;
};

class RevisionPicker : public QWidget {
  Q_OBJECT

 public:
  // `choose` gets the id of the commit the user picks.
  RevisionPicker(const QString& label, QList<Commit> commits, std::function<void(const QString&)> choose,
                 QWidget* parent = nullptr);

  // The commit the button names; null for none.
  void setSelected(const Commit* selected);
  QString buttonText() const;
  QPushButton* button() const { return button_; }
  // The open list, or null.
  RevisionList* list() const { return list_; }
  void open();

 private:
  const QList<Commit> commits_;
  std::function<void(const QString&)> choose_;
  QPushButton* button_;
  ElidedLabel* title_;
  QPointer<RevisionList> list_;
};
