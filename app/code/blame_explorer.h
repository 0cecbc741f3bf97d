#pragma once
// BlameExplorer: page 12, one file at one commit line by line: each line's
// author, date, commit and age beside its coloured code, a filter over code,
// authors and commit ids, a panel on the selected line with its commit, the
// file before it, its diff and the time machine, and a back trail of every
// commit and file the page moved through. The request is keyed by commit and
// path: a newer key cancels the running one and its engine process.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

#include "code/blame_model.h"
#include "core/job_tracker.h"
#include "core/records.h"
#include "kit/page.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class BlameDelegate;
class ElidedLabel;
class UnavailableView;

class BlameExplorer : public Page {
  Q_OBJECT

 public:
  BlameExplorer(Store& s, const Report& r, QWidget* parent = nullptr);

  // The commit blamed: the revision, or the tip for "".
  QString hash() const;
  // Remembers where the page stands, then blames `path` at `commit`.
  void jump(const QString& commit, const QString& path);
  void back();
  void selectLine(qint64 line);

  const QList<Attribution>& lines() const { return lines_; }
  const QList<Attribution>& shown() const { return shown_; }
  bool busy() const { return busy_; }
  const QString& failure() const { return failure_; }
  const QList<QPair<QString, QString>>& trail() const { return trail_; }
  // The line the detail panel describes, if any.
  std::optional<Attribution> detail() const;

  QLineEdit* filterField() const { return filter_; }
  QListView* list() const { return list_; }
  QToolButton* backButton() const { return back_; }
  QPushButton* tipButton() const { return tip_; }
  QPushButton* beforeButton() const { return before_; }
  QPushButton* diffButton() const { return diff_; }
  QPushButton* commitButton() const { return commit_; }
  QPushButton* machineButton() const { return machine_; }
  QLabel* countLabel() const { return count_; }
  QLabel* hashLabel() const { return hash_; }
  QStackedWidget* content() const { return content_; }
  // The texts of the empty view, for tests.
  QString emptyTitle() const;
  QString emptyDescription() const;

 protected:
  void storeChanged() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void request();
  void filter();
  void present();
  void presentDetail();
  QString root() const { return r_.Root; }

  Report r_;
  QString revision_;
  QList<Attribution> lines_;
  QList<Attribution> shown_;
  std::optional<qint64> selected_;
  QString query_;
  bool busy_ = false;
  QString failure_;
  QList<QPair<QString, QString>> trail_;

  JobTracker jobs_{this};
  BlameModel* model_ = nullptr;
  BlameDelegate* delegate_ = nullptr;

  QToolButton* back_ = nullptr;
  ElidedLabel* path_ = nullptr;
  QLabel* hash_ = nullptr;
  QPushButton* tip_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QStackedWidget* content_ = nullptr;
  UnavailableView* empty_ = nullptr;
  QListView* list_ = nullptr;
  QStackedWidget* below_ = nullptr;
  ElidedLabel* detailTitle_ = nullptr;
  ElidedLabel* detailInfo_ = nullptr;
  QPushButton* commit_ = nullptr;
  QPushButton* before_ = nullptr;
  QPushButton* diff_ = nullptr;
  QPushButton* machine_ = nullptr;
  QLabel* count_ = nullptr;
};
