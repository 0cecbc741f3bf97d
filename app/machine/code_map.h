#pragma once
// CodeMap: the treemap of the tracked files. Until the page is built it shows
// its title; its starting state is already held in its members.

#include <QList>
#include <QSizeF>
#include <QString>

#include "core/records.h"
#include "core/tree_delta.h"
#include "kit/page_placeholder.h"

class CodeMap : public PagePlaceholder {
  Q_OBJECT

 public:
  CodeMap(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  QList<File> files_;
  TreeDelta delta_;
  QString revision_;
  QString prefix_;
  int size_ = 0;
  int tint_ = 0;
  double zoom_ = 1.0;
  QSizeF pan_;
  QSizeF drag_;
  double pinch_ = 1.0;
};
