#pragma once
// ArchitectureInsights: the structural findings (page 14). Until the page is
// built it shows its title; the constructor already takes the page's starting
// state.

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class ArchitectureInsights : public PagePlaceholder {
  Q_OBJECT

 public:
  ArchitectureInsights(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
};
