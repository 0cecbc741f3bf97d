#include "architecture/architecture_insights.h"

ArchitectureInsights::ArchitectureInsights(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::ArchitectureInsights, s, parent), r_(r) {}
