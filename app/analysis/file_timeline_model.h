#pragma once
// The file timeline's data: the revisions of one file, newest first, each
// matched to its commit through the index (a revision without one is
// "unindexed": counted, never listed or charted). The rules the page draws
// from (current and largest revision, nearest revision to a date, the
// author count, the source-sheet requests) are pure functions here, and
// TimelineModel lists the indexed revisions for the page's list.

#include "core/index.h"
#include "core/records.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

struct TimelineRow {
  Revision revision;
  CommitRef commit;  // null for an unindexed revision
};

// The revisions matched to their commits, in the engine's order.
QList<TimelineRow> timelineRows(const QList<Revision>& revisions, const QHash<QString, CommitRef>& lookup);

// The position of the revision `selection` names; the newest (0) without one.
qsizetype currentRevision(const QList<TimelineRow>& rows, const std::optional<QString>& selection);
// The first position with the greatest Add + Del.
qsizetype largestRevision(const QList<TimelineRow>& rows);
// The nearest indexed revision to `date` (equal distance: the newer one);
// unindexed ones only win when no revision is indexed. -1 for no rows.
qsizetype nearestRevision(const QList<TimelineRow>& rows, const QDateTime& date);
// Distinct commit authors of the indexed revisions.
qsizetype authorCount(const QList<TimelineRow>& rows);
// The author text before " <", the whole text without one.
QString shortAuthor(const QString& author);

// The source-sheet request of "Diff": from the first parent, or "show" for
// a commit without parents.
QStringList diffArguments(const QString& root, const TimelineRow& row);
QStringList sourceArguments(const QString& root, const Revision& revision);

// The colour of a revision's kind: red for "D", green for "A", none otherwise.
std::optional<QColor> kindColor(const QString& kind, bool dark);

class TimelineModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    HashRole = Qt::UserRole + 1,
    LabelRole,     // Revision::label()
    KindRole,
    MessageRole,   // also Qt::DisplayRole
    AddRole,       // "+12"
    DelRole,       // "−3"
    RenameRole,    // "old → new", "" without a rename
    MetaRole,      // "date · author"
    ColorRole,     // the author's colour
    SourceRole,    // bool: the revision has a blob to show
  };

  explicit TimelineModel(QObject* parent = nullptr);

  // Lists the indexed rows of `rows`.
  void setRows(const QList<TimelineRow>& rows);
  const TimelineRow& rowAt(int row) const { return rows_.at(row); }
  // The list row of a revision, -1 when it has none.
  int rowOf(const QString& hash) const { return byHash_.value(hash, -1); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<TimelineRow> rows_;
  QHash<QString, int> byHash_;
};
