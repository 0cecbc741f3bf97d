#include "analysis/overview.h"

Overview::Overview(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::Overview, s, parent), r_(r) {}
