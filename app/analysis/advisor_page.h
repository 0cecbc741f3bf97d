#pragma once
// Advisor: the change advisor's suggestions. Until the page is built it shows
// its title; its starting state is already held in its members.

#include <optional>

#include "core/advisor.h"
#include "core/records.h"
#include "kit/page_placeholder.h"

class Advisor : public PagePlaceholder {
  Q_OBJECT

 public:
  Advisor(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  bool live_ = true;
  bool includeHidden_ = false;
  std::optional<Suggestion> evidence_;
};
