#pragma once
// Compare: the comparison of two snapshots. Until the page is built it shows
// its title; its starting state is already held in its members.

#include <QString>

#include "core/records.h"
#include "kit/page_placeholder.h"

class Compare : public PagePlaceholder {
  Q_OBJECT

 public:
  Compare(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  QString from_;
  QString to_;
};
