/*
 * Keeps the whole result and cuts it to the limit only in rowCount(), which data() checks as well,
 * so rows() still returns everything.
 */
#include "analysis/pairs_model.h"

#include <algorithm>

#include "core/presentation.h"
#include "core/store.h"

// A negative limit counts as 0 and shows no rows.
PairsModel::PairsModel(qint64 limit, QObject* parent)
    : QAbstractListModel(parent), limit_(std::max<qint64>(limit, 0)) {}

void PairsModel::setRows(const QList<Coupled>& rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int PairsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // A limit of 50 shows 50 of 120 rows, and all of 20.
  return int(std::min<qint64>(limit_, rows_.size()));
}

QVariant PairsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Coupled& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return plainTip(row.path);
    case FiguresRole: return figures(row);
    case ConfidenceRole: return row.confidence;
    default: return {};
  }
}

QString pairsKey(const Store& s) {
  // The path may contain "-" itself; standing last, it cannot blur the fields before it.
  return QStringList{QString::number(s.minimum()), QString::number(s.maximum()),
                     s.skipRoot() ? QStringLiteral("true") : QStringLiteral("false"),
                     QString::number(s.days()), s.path()}
      .join(u'-');
}
