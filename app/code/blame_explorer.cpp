#include "blame_explorer.h"

#include <utility>

BlameExplorer::BlameExplorer(Store& s, const Report& r, QString revision, QList<Attribution> lines,
                             std::optional<qint64> selected, QString query, bool busy, QString failure,
                             QList<QPair<QString, QString>> trail, QWidget* parent)
    : PagePlaceholder(12, parent),
      s_(s),
      r_(r),
      revision_(std::move(revision)),
      lines_(std::move(lines)),
      selected_(std::move(selected)),
      query_(std::move(query)),
      busy_(busy),
      failure_(std::move(failure)),
      trail_(std::move(trail)) {}
