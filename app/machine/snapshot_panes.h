#pragma once
// SnapshotPanes: the time machine's "Source" and "Diff to tip" panes. On the
// left the "Filter paths" field over the snapshot's outline (folders keep
// their expansion from snapshot to snapshot; the selected row follows
// Store.path, and choosing a file or removed row selects its path); on the
// right the reader with the selected file's text at the snapshot, or its
// patch from the snapshot to the tip. The preview is one keyed request
// (snapshot, displayed snapshot, path, mode); the old text stays until the
// answer, and a failure shows its description in the reader.

#include <QList>
#include <QSet>
#include <QSplitter>
#include <QString>

#include "core/job_tracker.h"
#include "core/records.h"

class CodeViewer;
class QLineEdit;
class QTreeView;
class SnapshotTreeModel;
class Store;

class SnapshotPanes : public QSplitter {
  Q_OBJECT

 public:
  // What the panes show: the snapshot at the position and the displayed one.
  struct View {
    QString hash;
    QString loaded;
    QString path;
    int mode = 0;
  };

  SnapshotPanes(Store& s, const Report& r, QWidget* parent = nullptr);

  // The displayed snapshot's files, the changes of the commit at the
  // position (first per path) and the paths it removed.
  void setSnapshot(const QList<File>& files, const QHash<QString, Change>& changes, const QList<Change>& removed);
  // Follows the position, the selection and the mode; requests the preview
  // when its key changed.
  void follow(const View& view);
  // Drops the preview request (the panes are not shown).
  void pause();

  JobTracker& previews() { return previews_; }
  const QString& content() const { return content_; }
  QLineEdit* filterField() const { return filter_; }
  QTreeView* tree() const { return tree_; }
  SnapshotTreeModel& model() const { return *model_; }
  CodeViewer* viewer() const { return viewer_; }

 private:
  void rebuild();
  void selectPath(const QString& path);
  void request(const View& view);
  void setContent(const QString& content);

  Store& s_;
  const Report r_;
  QList<File> files_;
  QHash<QString, Change> changes_;
  QList<Change> removed_;
  QSet<QString> expanded_;  // folder ids
  QString content_;
  View view_;
  bool syncing_ = false;  // the selection follows the store
  JobTracker previews_{this};

  QLineEdit* filter_;
  QTreeView* tree_;
  SnapshotTreeModel* model_;
  CodeViewer* viewer_;
};
