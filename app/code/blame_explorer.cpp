#include "code/blame_explorer.h"

BlameExplorer::BlameExplorer(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::BlameExplorer, s, parent), r_(r) {}
