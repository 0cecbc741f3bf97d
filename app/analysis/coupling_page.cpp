#include "coupling_page.h"

Coupling::Coupling(bool graph, Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(4, parent), graph_(graph), s_(s), r_(r) {}
