#pragma once
// EvidenceSheet: the commits behind one suggestion, as a window-modal sheet
// of 780 × 520 over the commit list, which lists exactly the given commits.
// "Done" and Escape close it.

#include <QDialog>
#include <QList>

#include "core/advisor.h"
#include "core/records.h"

class History;
class Store;

class EvidenceSheet : public QDialog {
  Q_OBJECT

 public:
  EvidenceSheet(Store& s, const Suggestion& suggestion, const QList<Commit>& commits, QWidget* parent);

  const Suggestion& suggestion() const { return suggestion_; }
  History* history() const { return history_; }
  // New commits for the list; the same commits again change nothing.
  void setCommits(const QList<Commit>& commits);

 private:
  const Suggestion suggestion_;
  QStringList shown_;  // the ids of the listed commits
  History* history_;
};
