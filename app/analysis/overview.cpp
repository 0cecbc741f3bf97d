#include "overview.h"

#include <utility>

Overview::Overview(Store& s, const Report& r, std::optional<QDateTime> hover,
                   std::optional<QDateTime> heatDay, QWidget* parent)
    : PagePlaceholder(0, parent), s_(s), r_(r), hover_(std::move(hover)), heatDay_(std::move(heatDay)) {}
