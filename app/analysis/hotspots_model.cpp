/*
 * Decides which ranking the page shows, turns its rows into texts and builds the key that tells
 * one set of options from another. hotspotListing() picks the listing, setListing() replaces the
 * model's whole content with it, and data() looks up a path's statistics when a view asks for a
 * role. The listing's paths alone give the row order; the statistics are found by path.
 */
#include "analysis/hotspots_model.h"

#include "core/presentation.h"

HotspotSort HotspotSort::clicked(qint64 column) const {
  return {column, column == sort ? !reverse : false};
}

std::optional<HotspotListing> hotspotListing(const HotspotOptions& current, const Index& index,
                                             const std::optional<HotspotResult>& result) {
  if (current == HotspotOptions()) {
    // The first ranked path sets the bar scale, so bars stay within 1 as long as no later path has
    // more commits. An empty ranking gives a peak of 1, never 0.
    const qint64 top = index.rankedPaths.isEmpty() ? 0 : index.stats.value(index.rankedPaths.first()).count();
    return HotspotListing{index.rankedPaths, index.stats, std::max<qint64>(top, 1)};
  }
  if (result && result->options == current) return HotspotListing{result->paths, result->stats, result->peak};
  return std::nullopt;
}

HotspotsModel::HotspotsModel(QObject* parent) : QAbstractListModel(parent) {}

void HotspotsModel::setListing(const HotspotListing& listing) {
  beginResetModel();
  listing_ = listing;
  endResetModel();
}

int HotspotsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(listing_.paths.size());
}

QVariant HotspotsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= listing_.paths.size()) return {};
  const QString& path = listing_.paths[index.row()];
  if (role == Qt::DisplayRole || role == PathRole) return path;
  const auto found = listing_.stats.constFind(path);
  // A path without statistics keeps its row and its name; its other roles are empty.
  if (found == listing_.stats.constEnd()) return {};
  const Stats& stats = *found;
  switch (role) {
    case BarRole:
      return double(stats.count()) / double(std::max<qint64>(listing_.peak, 1));
    case CommitsRole:
      return grouped(stats.count());
    case AddedRole:
      return grouped(stats.add);
    case DeletedRole:
      return grouped(stats.del);
    case ChurnRole:
      return grouped(stats.churn());
    case PeopleRole:
      return grouped(stats.people.size());
    case ModifiedRole:
      return date(stats.commits.isEmpty() ? nullptr : stats.commits.first().get());
    default:
      return {};
  }
}

QString hotspotKey(const HotspotOptions& options) {
  // The length in front keeps a "|" inside a text from passing for the separator. Name "a|b" with
  // directory "c" and name "a" with directory "b|c" would both read "a|b|c"; with lengths they
  // read "3:a|b|1:c" and "1:a|3:b|c".
  const auto text = [](const QString& value) { return QString::number(value.size()) + ':' + value; };
  // Dates compare as instants; invalid ones equal each other only.
  const QString cutoff = options.cutoff.isValid() ? QString::number(options.cutoff.toMSecsSinceEpoch())
                                                  : QStringLiteral("none");
  return QStringList{text(options.name), text(options.dir), text(options.ext), QString::number(options.tests),
                     QString::number(options.generated), QString::number(options.sort),
                     QString::number(options.reverse), cutoff}
      .join('|');
}
