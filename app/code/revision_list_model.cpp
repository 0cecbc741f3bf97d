/*
 * Cuts a list of commits into zero-based pages of a hundred and supplies the title, pager text and
 * row values that present them.
 */
#include "code/revision_list_model.h"

#include <algorithm>

#include "core/presentation.h"

QString revisionTitle(const Commit* selected) {
  if (!selected) return QStringLiteral("Select revision");
  return selected->Hash.left(8) + QStringLiteral("  ") + selected->Message;
}

RevisionSlice revisionSlice(qsizetype count, int page) {
  RevisionSlice slice;
  // With 250 commits, page 2 starts at 200, holds 50 and has no next page. A page past the end
  // starts at 250 and holds none, so the slice never leaves the list.
  slice.start = std::min(count, qsizetype(std::max(page, 0)) * revisionPageSize);
  slice.size = std::min<qsizetype>(revisionPageSize, count - slice.start);
  slice.previous = page > 0;
  slice.next = slice.start + slice.size < count;
  return slice;
}

QString revisionPagerText(qsizetype count, int page) {
  return QStringLiteral("Results: %1 \u00b7 Page %2").arg(count).arg(page + 1);
}

RevisionsModel::RevisionsModel(QObject* parent)
    : RowTable<Commit>({{QStringLiteral("Message"), [](const Commit& c) { return QVariant(c.Message); }}}, parent) {}

QVariant RevisionsModel::value(const Commit& row, int column, int role) const {
  switch (role) {
    case HashRole: return row.Hash.left(10);
    case DateRole: return date(&row);
    default: return RowTable<Commit>::value(row, column, role);
  }
}
