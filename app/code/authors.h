#pragma once
// Authors: the contributors (page 5). Until the page is built it shows its
// title; the constructor already takes the page's starting state.

#include "page_placeholder.h"

class Store;

class Authors : public PagePlaceholder {
  Q_OBJECT

 public:
  explicit Authors(Store& s, QWidget* parent = nullptr);

 private:
  Store& s_;
};
