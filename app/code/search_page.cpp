#include "code/search_page.h"

Search::Search(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::Search, s, parent), r_(r) {}
