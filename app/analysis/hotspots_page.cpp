#include "hotspots_page.h"

Hotspots::Hotspots(Store& s, QWidget* parent) : PagePlaceholder(3, parent), s_(s) {}
