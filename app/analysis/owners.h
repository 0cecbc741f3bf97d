#pragma once
// Owners: who owns which paths (page 11). Until the page is built it shows its
// title; the constructor already takes the page's starting state.

#include <QString>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Owners : public PagePlaceholder {
  Q_OBJECT

 public:
  Owners(Store& s, const Report& r, QString directory, int filter, QString query, QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  QString directory_;
  int filter_;
  QString query_;
};
