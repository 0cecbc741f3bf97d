#pragma once
// History: the commit list (page 6). Until the page is built it shows its
// title; the constructor already takes the page's starting state.

#include <QList>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class History : public PagePlaceholder {
  Q_OBJECT

 public:
  History(Store& s, QList<Commit> commits, bool filter, int page, QWidget* parent = nullptr);

 private:
  Store& s_;
  QList<Commit> commits_;
  bool filter_;
  int page_;
};
