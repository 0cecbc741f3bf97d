#include "code/history_list.h"

History::History(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::CommitHistory, s, parent), r_(r), commits_(r.Commits) {}
