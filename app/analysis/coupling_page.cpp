#include "analysis/coupling_page.h"

Coupling::Coupling(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::ChangeCoupling, s, parent), r_(r) {}
