#pragma once
// The revision picker's data: its button title, the 100-row pages of its
// list, and the model of one page: a commit per row with its short id and
// date for the delegate. No widgets.

#include <QList>
#include <QString>

#include "core/records.h"
#include "core/row_table.h"

constexpr int revisionPageSize = 100;

// "hash8  Message" of the chosen commit; "Select revision" without one.
QString revisionTitle(const Commit* selected);

// One page of a list of `count` commits: it starts at min(count, page × 100)
// and holds at most 100; "Next" is offered while it ends before the list does.
struct RevisionSlice {
  qsizetype start = 0;
  qsizetype size = 0;
  bool previous = false;
  bool next = false;
};
RevisionSlice revisionSlice(qsizetype count, int page);

// "Results: %lld · Page %lld".
QString revisionPagerText(qsizetype count, int page);

class RevisionsModel : public RowTable<Commit> {
 public:
  enum Role { HashRole = Qt::UserRole + 1, DateRole };

  explicit RevisionsModel(QObject* parent = nullptr);

 protected:
  QVariant value(const Commit& row, int column, int role) const override;
};
