#pragma once
// The main window's page switch: the view of page `page`, built afresh with
// the shared store, a copy of the report and the page's starting state.
// Pages 0 to 13 have their own view; every other value shows page 14.

#include <QWidget>

#include "core/records.h"

class Store;

QWidget* buildPage(Store& s, const Report& r, int page, QWidget* parent = nullptr);

// The page a value of Store.page shows.
int shownPage(int page);
