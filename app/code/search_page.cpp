#include "search_page.h"

#include <utility>

Search::Search(Store& s, const Report& r, int mode, QString request, QSet<QString> hits, bool busy,
               QWidget* parent)
    : PagePlaceholder(7, parent),
      s_(s),
      r_(r),
      mode_(mode),
      request_(std::move(request)),
      hits_(std::move(hits)),
      busy_(busy) {}
