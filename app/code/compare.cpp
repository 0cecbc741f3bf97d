#include "code/compare.h"

Compare::Compare(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::Compare, s, parent), r_(r) {}
