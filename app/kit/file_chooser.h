#pragma once
// The file finder. FileChooser is the "Find file…" button a page places in
// its controls; it opens a FileSearch, a popup with a query field over the
// matching paths of the given files. Typing searches in the background (a
// newer text supersedes an older search); the arrows move the highlight,
// Return or a click chooses. A choice closes the popup first and then calls
// the page's callback, once; Escape or a click outside closes it without a
// call. Every opening starts afresh.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include "core/job_tracker.h"
#include "core/records.h"
#include "kit/file_matches.h"

class QLabel;
class QLineEdit;
class QListView;
class Spinner;

class FileSearch : public QFrame {
  Q_OBJECT

 public:
  FileSearch(QList<File> files, std::function<void(const QString&)> select,
             QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QListView* list() const { return list_; }
  const FileMatches& matches() const { return matches_; }
  JobTracker& jobs() { return jobs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void search(const QString& text);
  void present();
  void choose(const QString& path);

  const QList<File> files_;
  std::function<void(const QString&)> select_;
  FileMatches matches_;
  JobTracker jobs_;
  QLineEdit* field_;
  Spinner* busy_;
  QWidget* found_;
  QListView* list_;
  QLabel* hint_;
  QLabel* none_;
};

class FileChooser : public QPushButton {
  Q_OBJECT

 public:
  FileChooser(QList<File> files, std::function<void(const QString&)> select,
              QWidget* parent = nullptr);

  // The open finder, or null.
  FileSearch* search() const { return search_; }
  void open();

 private:
  const QList<File> files_;
  std::function<void(const QString&)> select_;
  QPointer<FileSearch> search_;
};
