#pragma once
// Coupling: files that change together, as a list or a network. Until the page
// is built it shows its title; its starting state is already held in its
// members.

#include "core/records.h"
#include "kit/page_placeholder.h"

class Coupling : public PagePlaceholder {
  Q_OBJECT

 public:
  Coupling(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  bool graph_ = true;
};
