/*
 * Sums up each author's commits on a few threads and offers the result as a two-level tree.
 * `contributors` returns finished rows, `setRows` swaps them in under a model reset, and the index
 * methods find their way by the internal id alone. That id depends on row positions, so the list
 * must not change outside a reset.
 */
#include "code/authors_model.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
#include <vector>

#include "core/presentation.h"
#include "core/processors.h"
#include "core/text_order.h"

namespace {

// Takes the first commit as the newest and the last as the oldest without comparing dates, so it
// relies on the order of `stats.commits`.
Contributor contributor(const QString& author, const Stats& stats) {
  Contributor row;
  row.author = author;
  row.commits = stats.count();
  row.add = stats.add;
  row.del = stats.del;
  if (!stats.commits.isEmpty()) {
    row.newest = stats.commits.first();
    row.oldest = stats.commits.last();
  }
  QSet<QString> paths;
  QSet<QString> folders;
  for (const CommitRef& commit : stats.commits)
    for (const Change& change : commit->Changes)
      if (!paths.contains(change.Path)) {
        paths.insert(change.Path);
        // "src/a/b.c" adds the folder "src/a"; "README" has no slash and adds "".
        const qsizetype slash = change.Path.lastIndexOf(u'/');
        folders.insert(slash < 0 ? QString() : change.Path.left(slash));
      }
  row.files = paths.size();
  row.folders = QStringList(folders.begin(), folders.end());
  std::sort(row.folders.begin(), row.folders.end(), textBefore);
  return row;
}

}  // namespace

QList<Contributor> contributors(const Index& index, const QString& filter, const Task& task) {
  QStringList authors;
  if (filter.isEmpty()) {
    authors = index.authors.keys();
    std::sort(authors.begin(), authors.end(), textBefore);
  } else if (index.authors.contains(filter)) {
    authors = {filter};
  }
  // Also the way out for a filter that names no author of the index.
  if (authors.isEmpty()) return {};
  // Authors are independent: a few threads take them in turn.
  std::vector<Contributor> rows(size_t(authors.size()));
  // Each `next++` hands out a position once, so no two threads write the same slot, and the rows
  // keep the order of `authors` without a lock or a later sort.
  std::atomic<qsizetype> next{0};
  {
    // The end of this block joins the threads, so the rows are complete before they are read
    // below.
    std::vector<std::jthread> workers;
    const qsizetype threads = std::min<qsizetype>({processorCount(), 8, authors.size()});
    for (qsizetype n = 0; n < threads; ++n)
      workers.emplace_back([&] {
        for (qsizetype i = next++; i < authors.size() && !task.isCancelled(); i = next++)
          rows[size_t(i)] = contributor(authors[i], index.authors.value(authors[i]));
      });
  }
  // A cancelled run leaves some slots at their defaults, so the partial list is dropped.
  if (task.isCancelled()) return {};
  return QList<Contributor>(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

QString contributorSummary(const Contributor& row) {
  return QStringLiteral("%1 commits \u00b7 %2 files \u00b7 +%3 \u2212%4 \u00b7 %5 \u2013 %6")
      .arg(row.commits)
      .arg(row.files)
      .arg(row.add)
      .arg(row.del)
      .arg(date(row.oldest.get()), date(row.newest.get()));
}

QString folderTitle(const QString& folder) { return folder.isEmpty() ? QStringLiteral("/") : folder; }

void AuthorsModel::setRows(QList<Contributor> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

bool AuthorsModel::isAuthor(const QModelIndex& index) const { return index.isValid() && index.internalId() == 0; }

QModelIndex AuthorsModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  // The folders under author row 2 carry id 3; the added 1 keeps 0 free to mark author rows.
  return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

QModelIndex AuthorsModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int AuthorsModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(rows_.size());
  // Folder rows have no children, and an author's folders hang from column 0.
  if (parent.column() != 0 || parent.internalId() != 0) return 0;
  return int(rows_.at(parent.row()).folders.size());
}

int AuthorsModel::columnCount(const QModelIndex&) const { return 1; }

QVariant AuthorsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  if (index.internalId() != 0) {
    if (role != Qt::DisplayRole) return {};
    return folderTitle(rows_.at(int(index.internalId() - 1)).folders.at(index.row()));
  }
  const Contributor& row = rows_.at(index.row());
  switch (role) {
    case Qt::DisplayRole: return row.author;
    case SummaryRole: return contributorSummary(row);
    case SubjectRole: return row.newest ? row.newest->Message : QString();
    default: return {};
  }
}
