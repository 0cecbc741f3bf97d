#include "analysis/hotspots_page.h"

Hotspots::Hotspots(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::Hotspots, s, parent), r_(r) {}
