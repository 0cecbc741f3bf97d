/*
 * Turns the per-file author counts into sorted rows and directory totals, and serves a picked part
 * of them as a two-level tree. ownedDirectory() does the costly gathering and sorting,
 * listedRows() then yields positions into that fixed order, and OwnersModel::show() takes both
 * together. The positions must belong to the very rows they are shown with. The model keeps no
 * nodes: an index carries just enough in its internal id to find its file again.
 */
#include "analysis/owners_model.h"

#include "core/date_style.h"
#include "core/presentation.h"
#include "core/text_order.h"

#include <QSet>

#include <algorithm>

namespace {

// Internal ids: 0 for a file row, else 1 + the listed position of its file.
constexpr quintptr fileId = 0;

// One file's row from one ranking of its authors; the lead, total and share
// follow from it as Ownership defines them.
OwnerRow rowOf(const Ownership& owner) {
  // Counts of 6, 3 and 1 give total 10, the first author as lead and share 0.6. Without counts the
  // row keeps no lead and share 0.
  OwnerRow row{owner.id, std::nullopt, 0, 0, owner.latest, {}};
  // Ownership::ranked()'s order: more commits first, equal counts in text order.
  row.ranked = owner.counts;
  std::sort(row.ranked.begin(), row.ranked.end(), [](const AuthorCount& a, const AuthorCount& b) {
    if (a.count != b.count) return a.count > b.count;
    return compareCodePoints(composed(a.author), composed(b.author)) < 0;
  });
  for (const AuthorCount& count : row.ranked) row.total += count.count;
  if (row.ranked.isEmpty()) return row;
  // A tie at the top leaves the lead unset: 4 and 4 give no lead, yet still a share of 0.5.
  if (row.ranked.size() == 1 || row.ranked[0].count != row.ranked[1].count) row.lead = row.ranked[0].author;
  row.share = double(row.ranked[0].count) / double(row.total < 2 ? 1 : row.total);
  return row;
}

}  // namespace

OwnedDirectory ownedDirectory(const QHash<QString, Ownership>& ownership, const QString& directory) {
  OwnedDirectory owned;
  QHash<QString, qint64> totals;
  owned.rows.reserve(ownership.size());
  for (const Ownership& owner : ownership) {
    // Folder names end in "/", so "src/" does not take in "src2/a.cpp".
    if (!owner.id.startsWith(directory)) continue;
    // Totals cover all authors of the directory; the cut to five comes after the sum, so shares
    // refer to the whole.
    for (const AuthorCount& count : owner.counts) totals[count.author] += count.count;
    owned.rows.append(rowOf(owner));
  }
  // The path settles equal shares; the hash is walked in no fixed order, which would otherwise
  // show through.
  std::sort(owned.rows.begin(), owned.rows.end(), [](const OwnerRow& a, const OwnerRow& b) {
    if (a.share != b.share) return a.share > b.share;
    return compareCodePoints(a.path, b.path) < 0;
  });

  qint64 grand = 0;
  QList<AuthorTotal> authors;
  for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
    grand += it.value();
    authors.append({it.key(), it.value(), 0});
  }
  // Equal totals go by name, so the same five show on every run.
  std::sort(authors.begin(), authors.end(), [](const AuthorTotal& a, const AuthorTotal& b) {
    if (a.total != b.total) return a.total > b.total;
    return textBefore(composed(a.name), composed(b.name));
  });
  owned.authors = authors.size();
  // At least 1, so a directory without changes does not divide by zero.
  const double whole = double(std::max<qint64>(grand, 1));
  // mid() returns a shorter list when there are fewer than five authors. An author with 60 of 150
  // changes gets 0.4.
  for (AuthorTotal& author : authors.mid(0, 5)) {
    author.share = double(author.total) / whole;
    owned.top.append(author);
  }
  return owned;
}

QList<int> listedRows(const QList<OwnerRow>& rows, const QString& query, OwnerFilter filter,
                      const QDateTime& now) {
  // 180 days of 86,400 seconds each.
  const QDateTime cutoff = now.addSecs(-15'552'000);
  const auto matches = [&](const OwnerRow& row) {
    if (query.isEmpty() || row.path.contains(query, Qt::CaseInsensitive)) return true;
    return std::any_of(row.ranked.begin(), row.ranked.end(),
                       [&](const AuthorCount& c) { return c.author.contains(query, Qt::CaseInsensitive); });
  };
  const auto passes = [&](const OwnerRow& row) {
    switch (filter) {
      case OwnerFilter::topShare: return row.share >= 0.8;
      // A file without a known last change does not count as inactive.
      case OwnerFilter::inactive: return row.latest && *row.latest < cutoff;
      case OwnerFilter::all: break;
    }
    return true;
  };
  QList<int> listed;
  // Positions are appended in ascending order, so the listing keeps the sorting of the rows. The
  // filter goes first because it is cheaper than the text search.
  for (int i = 0; i < rows.size(); ++i)
    if (passes(rows[i]) && matches(rows[i])) listed.append(i);
  return listed;
}

QStringList ownerFolders(const QList<File>& files) {
  QSet<QString> folders;
  for (const File& file : files) {
    // Empty pieces ("a//b", "/a") are dropped; a clean path gives its prefixes at its slashes.
    if (file.Path.contains(QStringLiteral("//")) || file.Path.startsWith(u'/')) {
      const QStringList pieces = file.Path.split(u'/', Qt::SkipEmptyParts);
      QString prefix;
      // The last piece is the file name and is left out: "/a//b/c.cpp" gives "a/" and "a/b/".
      for (qsizetype i = 0; i + 1 < pieces.size(); ++i) folders.insert(prefix += pieces[i] + u'/');
      continue;
    }
    // "a/b/c.cpp" has slashes at 1 and 3, giving "a/" and "a/b/". indexOf() returns -1 after the
    // last one, which ends the loop.
    for (qsizetype slash = file.Path.indexOf(u'/'); slash > 0; slash = file.Path.indexOf(u'/', slash + 1))
      folders.insert(file.Path.left(slash + 1));
  }
  QStringList sorted(folders.begin(), folders.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return compareCodePoints(a, b) < 0; });
  return sorted;
}

QString leadCaption(const OwnerRow& row) {
  if (row.lead) return *row.lead;
  return row.total != 0 ? QStringLiteral("Shared lead") : QStringLiteral("Unknown");
}

OwnersModel::OwnersModel(QObject* parent) : QAbstractItemModel(parent) {}

// Both members change inside one reset, since positions and rows are meaningful only as a pair.
// The reset invalidates earlier indexes, and a tree view forgets which rows were open.
void OwnersModel::show(std::shared_ptr<const OwnedDirectory> directory, QList<int> listed) {
  beginResetModel();
  directory_ = std::move(directory);
  listed_ = std::move(listed);
  endResetModel();
}

bool OwnersModel::isFile(const QModelIndex& index) const { return index.isValid() && index.internalId() == fileId; }

// Needs a valid index from the current listing. An author index with id 4 belongs to the file at
// listed position 3, whose entry in listed_ then leads to the row.
const OwnerRow& OwnersModel::rowOf(const QModelIndex& index) const {
  const int position = isFile(index) ? index.row() : int(index.internalId() - 1);
  return directory_->rows.at(listed_.at(position));
}

QModelIndex OwnersModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return row < listed_.size() ? createIndex(row, 0, fileId) : QModelIndex();
  if (!isFile(parent) || row >= rowOf(parent).ranked.size()) return {};
  // The id stores the file's position plus 1, because 0 already marks a file row.
  return createIndex(row, 0, quintptr(parent.row()) + 1);
}

// Undoes the id made in index(): id 4 gives the file at position 3.
QModelIndex OwnersModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || isFile(child)) return {};
  return createIndex(int(child.internalId() - 1), 0, fileId);
}

int OwnersModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(listed_.size());
  // Author lines have no children, so the tree ends at the second level.
  return isFile(parent) ? int(rowOf(parent).ranked.size()) : 0;
}

int OwnersModel::columnCount(const QModelIndex&) const { return 1; }

QVariant OwnersModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const OwnerRow& row = rowOf(index);
  if (!isFile(index)) {
    // The author's row number is the rank, as index() bounds it by the size of ranked.
    const AuthorCount& author = row.ranked.at(index.row());
    switch (role) {
      case Qt::DisplayRole:
      case PathRole: return author.author;
      case ChangesRole: return QStringLiteral("%1 / %2 changes").arg(author.count).arg(row.total);
      default: return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole:
    case PathRole: return row.path;
    case CaptionRole: return leadCaption(row);
    case DateRole:
      return row.latest ? formatDate(row.latest->toSecsSinceEpoch(), skeleton::abbreviated) : QStringLiteral("—");
    case ShareRole: return percent(row.share);
    case ColorRole: return ownerColor(row.lead);
    default: return {};
  }
}
