#pragma once
// History: the commit list. Until the page is built it shows its title; its
// starting state is already held in its members.

#include <QList>

#include "core/records.h"
#include "kit/page_placeholder.h"

class History : public PagePlaceholder {
  Q_OBJECT

 public:
  History(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  QList<Commit> commits_;
  bool filter_ = true;
  int page_ = 0;
};
