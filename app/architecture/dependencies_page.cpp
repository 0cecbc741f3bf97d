#include "architecture/dependencies_page.h"

Dependencies::Dependencies(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::DependencyGraph, s, parent), r_(r) {}
