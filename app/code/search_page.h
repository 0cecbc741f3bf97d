#pragma once
// Search: the search page (page 7). Until the page is built it shows its title;
// the constructor already takes the page's starting state.

#include <QSet>
#include <QString>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Search : public PagePlaceholder {
  Q_OBJECT

 public:
  Search(Store& s, const Report& r, int mode, QString request, QSet<QString> hits, bool busy,
         QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  int mode_;
  QString request_;
  QSet<QString> hits_;
  bool busy_;
};
