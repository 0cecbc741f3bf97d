#pragma once
// PagePlaceholder: what a page shows until its real view is built: the
// page's title from the page table, centred. It requests nothing, so it is
// settled from the start.

#include "kit/page.h"

class PagePlaceholder : public Page {
  Q_OBJECT

 public:
  PagePlaceholder(PageId id, Store& s, QWidget* parent);

  QString title() const { return pageTitle(id()); }
};
