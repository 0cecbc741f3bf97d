#pragma once
// Inspector: the inspector column beside the pages, for the facts and
// actions of the selected path. Until it is built it shows its name; the
// constructor already takes its starting state.

#include <QWidget>

#include "core/records.h"

class Store;

class Inspector : public QWidget {
  Q_OBJECT

 public:
  Inspector(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
};
