#include "analysis/advisor_page.h"

Advisor::Advisor(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::ChangeAdvisor, s, parent), r_(r) {}
