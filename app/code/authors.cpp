#include "authors.h"

Authors::Authors(Store& s, QWidget* parent) : PagePlaceholder(5, parent), s_(s) {}
