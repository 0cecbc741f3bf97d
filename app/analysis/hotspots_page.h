#pragma once
// Hotspots: the hotspot ranking (page 3). Until the page is built it shows its
// title; the constructor already takes the page's starting state.

#include "page_placeholder.h"

class Store;

class Hotspots : public PagePlaceholder {
  Q_OBJECT

 public:
  explicit Hotspots(Store& s, QWidget* parent = nullptr);

 private:
  Store& s_;
};
