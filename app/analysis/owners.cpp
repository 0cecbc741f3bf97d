#include "owners.h"

#include <utility>

Owners::Owners(Store& s, const Report& r, QString directory, int filter, QString query, QWidget* parent)
    : PagePlaceholder(11, parent),
      s_(s),
      r_(r),
      directory_(std::move(directory)),
      filter_(filter),
      query_(std::move(query)) {}
