#include "analysis/owners.h"

Owners::Owners(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::CodeOwnership, s, parent), r_(r) {}
