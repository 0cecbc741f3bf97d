#include "advisor_page.h"

#include <utility>

Advisor::Advisor(Store& s, const Report& r, bool live, bool includeHidden, std::optional<Suggestion> evidence,
                 QWidget* parent)
    : PagePlaceholder(9, parent),
      s_(s),
      r_(r),
      live_(live),
      includeHidden_(includeHidden),
      evidence_(std::move(evidence)) {}
