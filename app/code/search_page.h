#pragma once
// Search: the search page. Until the page is built it shows its title; its
// starting state is already held in its members.

#include <QSet>
#include <QString>

#include "core/records.h"
#include "kit/page_placeholder.h"

class Search : public PagePlaceholder {
  Q_OBJECT

 public:
  Search(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  int mode_ = 0;
  QString request_;
  QSet<QString> hits_;
  bool busy_ = false;
};
