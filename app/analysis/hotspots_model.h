#pragma once
// HotspotsModel: the hotspot ranking as a list model, one row per path. The
// texts of a row (grouped counts, the date) are made in data(), so only the
// rows a view paints cost anything. Also the page's pure rules: which
// listing the current options show, and what a header click does.

#include "core/hotspots.h"
#include "core/index.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

#include <array>
#include <optional>

// The six sortable columns in sort order, with their fixed widths.
struct HotspotColumn {
  const char* title;
  int width;
};
inline constexpr std::array<HotspotColumn, 6> hotspotColumns = {{
    {"Commits", 60},
    {"Added", 60},
    {"Deleted", 60},
    {"Churn", 60},
    {"People", 60},
    {"Modified", 98},
}};

// The sort column and direction after a click on column `column`: the same
// column flips the direction, another one sorts by it, largest first.
struct HotspotSort {
  qint64 sort = 0;
  bool reverse = false;

  HotspotSort clicked(qint64 column) const;
  bool operator==(const HotspotSort&) const = default;
};

// Paths in display order, the statistics behind them and the bar scale.
struct HotspotListing {
  QStringList paths;
  QHash<QString, Stats> stats;
  qint64 peak = 1;
};

// The listing for `current`: the index's own ranking for the default
// options, else `result` while it was made for exactly these options; none
// while such a result is still to come.
std::optional<HotspotListing> hotspotListing(const HotspotOptions& current, const Index& index,
                                             const std::optional<HotspotResult>& result);

class HotspotsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    PathRole = Qt::UserRole + 1,  // also Qt::DisplayRole
    BarRole,                      // commits ÷ peak, 0 to 1
    CommitsRole,                  // the five counts, grouped
    AddedRole,
    DeletedRole,
    ChurnRole,
    PeopleRole,
    ModifiedRole,  // date of the newest commit
  };

  explicit HotspotsModel(QObject* parent = nullptr);

  void setListing(const HotspotListing& listing);
  const HotspotListing& listing() const { return listing_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  HotspotListing listing_;
};

// A text equal for two options exactly when the options are equal, to key
// their evaluation by.
QString hotspotKey(const HotspotOptions& options);
