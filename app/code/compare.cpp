#include "compare.h"

#include <utility>

Compare::Compare(Store& s, const Report& r, QString from, QString to, QWidget* parent)
    : PagePlaceholder(8, parent), s_(s), r_(r), from_(std::move(from)), to_(std::move(to)) {}
