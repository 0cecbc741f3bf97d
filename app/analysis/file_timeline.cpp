#include "file_timeline.h"

#include <utility>

FileTimeline::FileTimeline(Store& s, const Report& r, QList<Revision> rows, QString failure, bool busy,
                           std::optional<QString> selection, bool monthly,
                           std::optional<QDateTime> selectedDate, QWidget* parent)
    : PagePlaceholder(10, parent),
      s_(s),
      r_(r),
      rows_(std::move(rows)),
      failure_(std::move(failure)),
      busy_(busy),
      selection_(std::move(selection)),
      monthly_(monthly),
      selectedDate_(std::move(selectedDate)) {}
