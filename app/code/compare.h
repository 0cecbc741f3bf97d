#pragma once
// Compare: the comparison of two snapshots (page 8). Until the page is built it
// shows its title; the constructor already takes the page's starting state.

#include <QString>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Compare : public PagePlaceholder {
  Q_OBJECT

 public:
  Compare(Store& s, const Report& r, QString from, QString to, QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  QString from_;
  QString to_;
};
