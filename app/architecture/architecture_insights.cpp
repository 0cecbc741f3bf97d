#include "architecture_insights.h"

ArchitectureInsights::ArchitectureInsights(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(14, parent), s_(s), r_(r) {}
