#include "code/authors.h"

Authors::Authors(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::Contributors, s, parent), r_(r) {}
