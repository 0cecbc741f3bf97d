#pragma once
// Hotspots: the hotspot ranking. Until the page is built it shows its title;
// its starting state is already held in its members.

#include "core/records.h"
#include "kit/page_placeholder.h"

class Hotspots : public PagePlaceholder {
  Q_OBJECT

 public:
  Hotspots(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
};
