#pragma once
// The change advisor page's data: the review cards as a list model (one
// suggestion a row, its review state beside it) and the pure rules of the
// page: which suggestions it lists, a changed entry's path and the commits
// that back a suggestion.

#include "core/advisor.h"
#include "core/records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QMap>

// A changed entry's path: the status line without its two status characters and blank.
QString changedPath(const QString& line);

// The candidates to list: all of them with `includeHidden`, else those
// without a review state.
QList<Suggestion> advisorRows(const QList<Suggestion>& candidates, const QMap<QString, QString>& dismissed,
                              bool includeHidden);

// The commits behind a suggestion, newest first as `commits` are: from
// `cutoff` on, no merges, at most 50 changed paths, changing both the
// suggestion's source and its path (rename sources do not count).
QList<Commit> evidenceCommits(const QList<Commit>& commits, const Suggestion& suggestion, const QDateTime& cutoff);

class SuggestionsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  // also Qt::DisplayRole
    ConfidenceRole,             // the confidence as a percentage
    ValueRole,                  // the confidence, 0 to 1
    StateRole,                  // the review state, "Review" while pending
    EvidenceRole,               // "Changed together in … touching <source>"
  };

  explicit SuggestionsModel(QObject* parent = nullptr);

  // Replaces the rows unless they and their states are what the model holds.
  void setRows(const QList<Suggestion>& rows, const QMap<QString, QString>& states);
  const Suggestion& rowAt(int row) const { return rows_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<Suggestion> rows_;
  QMap<QString, QString> states_;
};
