#include "machine/code_map.h"

CodeMap::CodeMap(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::CodeMap, s, parent), r_(r), files_(r.Files) {}
