#pragma once
// Machine: the time machine over the first-parent history (page 2). Until the
// page is built it shows its title; the constructor already takes the page's
// starting state.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "core/records.h"
#include "core/tree_delta.h"
#include "page_placeholder.h"

class Store;

class Machine : public PagePlaceholder {
  Q_OBJECT

 public:
  Machine(Store& s, const Report& r, QList<File> files, int mode, TreeDelta delta, bool reduceMotion,
          bool exporting, bool playing, int speed, QString content, QString loaded,
          QHash<QString, QList<File>> nearby, QString filter, QDateTime day, QList<Change> removed,
          QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  QList<File> files_;
  int mode_;
  TreeDelta delta_;
  bool reduceMotion_;
  bool exporting_;
  bool playing_;
  int speed_;
  QString content_;
  QString loaded_;
  QHash<QString, QList<File>> nearby_;
  QString filter_;
  QDateTime day_;
  QList<Change> removed_;
};
