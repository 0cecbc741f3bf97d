#pragma once
// Owners: who owns which paths. Until the page is built it shows its title; its
// starting state is already held in its members.

#include <QString>

#include "core/records.h"
#include "kit/page_placeholder.h"

class Owners : public PagePlaceholder {
  Q_OBJECT

 public:
  Owners(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  QString directory_;
  int filter_ = 0;
  QString query_;
};
