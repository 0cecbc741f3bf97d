#pragma once
// CodeMap: the treemap of the tracked files (page 1). Until the page is built
// it shows its title; the constructor already takes the page's starting state.

#include <QList>
#include <QSizeF>
#include <QString>

#include "core/records.h"
#include "core/tree_delta.h"
#include "page_placeholder.h"

class Store;

class CodeMap : public PagePlaceholder {
  Q_OBJECT

 public:
  CodeMap(Store& s, QList<File> files, TreeDelta delta, QString revision, QString prefix, int size, int tint,
          double zoom, QSizeF pan, QSizeF drag, double pinch, QWidget* parent = nullptr);

 private:
  Store& s_;
  QList<File> files_;
  TreeDelta delta_;
  QString revision_;
  QString prefix_;
  int size_;
  int tint_;
  double zoom_;
  QSizeF pan_;
  QSizeF drag_;
  double pinch_;
};
