#pragma once
// The co-change rows as a list shows them: the first `limit` rows of the
// newest result, each with its path, its confidence (for the bar) and its
// figures line. The key names the inputs a result was computed for, so a
// result is computed again only when one of them differs.

#include <QAbstractListModel>
#include <QList>

#include "core/coupling.h"

class Store;

class PairsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { FiguresRole = Qt::UserRole, ConfidenceRole };

  explicit PairsModel(qint64 limit, QObject* parent = nullptr);

  // Replaces every row at once.
  void setRows(const QList<Coupled>& rows);
  // All rows of the result, also those past the limit.
  const QList<Coupled>& rows() const { return rows_; }
  qint64 limit() const { return limit_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  qint64 limit_;
  QList<Coupled> rows_;
};

// Minimum, maximum, skip-root flag, period and path joined by "-":
// "3-50-false-0-src/app.ts".
QString pairsKey(const Store& s);
