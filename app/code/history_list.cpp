#include "history_list.h"

#include <utility>

History::History(Store& s, QList<Commit> commits, bool filter, int page, QWidget* parent)
    : PagePlaceholder(6, parent), s_(s), commits_(std::move(commits)), filter_(filter), page_(page) {}
