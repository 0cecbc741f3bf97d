#pragma once
// Advisor: the change advisor's suggestions (page 9). Until the page is built
// it shows its title; the constructor already takes the page's starting state.

#include <optional>

#include "core/advisor.h"
#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Advisor : public PagePlaceholder {
  Q_OBJECT

 public:
  Advisor(Store& s, const Report& r, bool live, bool includeHidden, std::optional<Suggestion> evidence,
          QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  bool live_;
  bool includeHidden_;
  std::optional<Suggestion> evidence_;
};
