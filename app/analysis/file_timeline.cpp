#include "analysis/file_timeline.h"

FileTimeline::FileTimeline(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::FileTimeline, s, parent), r_(r) {}
