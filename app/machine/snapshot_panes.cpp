/*
 * Pairs a filterable outline of a snapshot's files with a reader for the chosen path. A row the
 * user makes current goes out through Store::select, while follow takes in the view to show, syncs
 * the row and requests the preview. setSnapshot rebuilds the tree but requests nothing, so new
 * files must be set before the follow that names their snapshot as loaded: the source lookup reads
 * files_. While syncing_ is set, changes of the current row are not sent to the store.
 */
#include "machine/snapshot_panes.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/outcome.h"
#include "core/runner.h"
#include "core/store.h"
#include "kit/code_viewer.h"
#include "machine/snapshot_tree_delegate.h"
#include "machine/snapshot_tree_model.h"

SnapshotPanes::SnapshotPanes(Store& s, const Report& r, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent),
      s_(s),
      r_(r),
      filter_(new QLineEdit(this)),
      tree_(new QTreeView(this)),
      model_(new SnapshotTreeModel(this)),
      viewer_(new CodeViewer(QString(), false, this)) {
  setChildrenCollapsible(false);
  auto* column = new QWidget(this);
  column->setMinimumWidth(155);
  column->setMaximumWidth(360);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(8, 8, 4, 8);
  filter_->setPlaceholderText(tr("Filter paths"));
  filter_->setAccessibleName(tr("Filter paths"));
  filter_->setClearButtonEnabled(true);
  stack->addWidget(filter_);
  tree_->setModel(model_);
  // A view does not take ownership of its delegate, so the tree is passed as its parent to delete
  // it.
  tree_->setItemDelegate(new SnapshotTreeDelegate(tree_));
  tree_->setHeaderHidden(true);
  // One height fits every row because the delegate's size hint depends on the font, not on the
  // index.
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->setFocusPolicy(Qt::StrongFocus);
  tree_->setAccessibleName(tr("Files"));
  tree_->setMouseTracking(true);
  tree_->viewport()->setAttribute(Qt::WA_Hover);
  stack->addWidget(tree_, 1);
  addWidget(column);
  addWidget(viewer_);
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
  setSizes({215, 800});

  connect(filter_, &QLineEdit::textChanged, this, &SnapshotPanes::rebuild);
  // Expansion is kept by folder id because indexes do not outlive a model reset. The reset emits
  // no collapsed signal, so the ids remain for rebuild to expand again.
  connect(tree_, &QTreeView::expanded, this,
          [this](const QModelIndex& i) { expanded_.insert(i.data(SnapshotTreeModel::IdRole).toString()); });
  connect(tree_, &QTreeView::collapsed, this,
          [this](const QModelIndex& i) { expanded_.remove(i.data(SnapshotTreeModel::IdRole).toString()); });
  // Only a row the user makes current selects; syncing from the store moves no current row.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (syncing_) return;
    const QString path = current.data(SnapshotTreeModel::PathRole).toString();
    // Folders have an empty path, so moving onto one leaves the store's selection alone.
    if (!path.isEmpty() && path != s_.path()) s_.select(path);
  });
}

void SnapshotPanes::setSnapshot(const QList<File>& files, const QHash<QString, Change>& changes,
                                const QList<Change>& removed) {
  files_ = files;
  changes_ = changes;
  removed_ = removed;
  rebuild();
}

// The model reset drops the view's expansion and selection, so both are put back here. Ids without
// a folder in the new tree are skipped but stay in expanded_, and apply again once the folder
// returns, for example when the filter is cleared.
void SnapshotPanes::rebuild() {
  model_->setSnapshot(files_, filter_->text(), changes_, removed_);
  for (const QString& id : std::as_const(expanded_)) {
    const QModelIndex folder = model_->indexOfFolder(id);
    if (folder.isValid()) tree_->expand(folder);
  }
  selectPath(view_.path);
}

void SnapshotPanes::selectPath(const QString& path) {
  QItemSelectionModel* selection = tree_->selectionModel();
  // Restores the flag on each return path, including the early one for a path without a row.
  const QScopedValueRollback<bool> quiet(syncing_, true);
  const QModelIndex row = model_->indexOfPath(path);
  if (!row.isValid()) return selection->clearSelection();
  if (!selection->isSelected(row)) selection->select(row, QItemSelectionModel::ClearAndSelect);
  // Keyboard moves start from the selected row, unless they rest on a folder.
  const QModelIndex current = selection->currentIndex();
  // NoUpdate moves the current row without touching the selection made above.
  if (!current.isValid() || (current.flags() & Qt::ItemIsSelectable)) selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
}

void SnapshotPanes::follow(const View& view) {
  // Stored before the request because setContent reads the mode from view_, and later rebuilds
  // reselect view_.path.
  view_ = view;
  selectPath(view.path);
  request(view);
}

void SnapshotPanes::pause() { previews_.cancel(); }

void SnapshotPanes::setContent(const QString& content) {
  content_ = content;
  viewer_->setContent(content, view_.mode == 1);
}

void SnapshotPanes::request(const View& view) {
  // The position has moved but its files have not arrived: with hash b and loaded a, files_ still
  // belongs to a. The old request is dropped and the reader waits for a view where both are b.
  if (view.loaded != view.hash) {
    previews_.cancel();
    return setContent(tr("Loading…"));
  }
  QStringList arguments;
  // A diff is asked for by path, so it needs no entry in files_ and also works for a removed row.
  if (view.mode != 0) {
    arguments = {QStringLiteral("diff"), r_.Root, view.hash, r_.Tip, view.path};
  } else {
    // Source is fetched by the file's ID. The search covers files_ and not the filtered tree, so a
    // filter that hides the row does not lose the preview.
    const auto file = std::find_if(files_.cbegin(), files_.cend(), [&](const File& f) { return f.Path == view.path; });
    if (file == files_.cend()) {
      previews_.cancel();
      return setContent(tr("Select a file in this snapshot."));
    }
    arguments = {QStringLiteral("source"), r_.Root, file->ID};
  }
  const QString key = QStringList{view.hash, view.loaded, view.path, QString::number(view.mode)}.join(u'\n');
  previews_.start(
      key, Pool::Engine,
      [arguments](const Task& task) { return attempt([&] { return fetch(arguments, task).Text; }); },
      [this](const Outcome<QString>& outcome) {
        // Empty text may be an unchanged diff or an empty file, so one message covers both. A
        // cancelled request leaves the reader as it is.
        if (outcome.ok())
          setContent(outcome.value().isEmpty() ? tr("No changes or empty file") : outcome.value());
        else if (!outcome.error().cancelled())
          setContent(outcome.error().description);
      });
}
