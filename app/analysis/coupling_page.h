#pragma once
// Coupling: files that change together, as a list or a network (page 4). Until
// the page is built it shows its title; the constructor already takes the
// page's starting state.

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Coupling : public PagePlaceholder {
  Q_OBJECT

 public:
  Coupling(bool graph, Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  bool graph_;
  Store& s_;
  Report r_;
};
