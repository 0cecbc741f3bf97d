#pragma once
// Machine: the time machine over the first-parent history. Until the page is
// built it shows its title and the "Export" button that opens the movie
// export sheet; its starting state is already held in its members.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "core/records.h"
#include "core/tree_delta.h"
#include "kit/page_placeholder.h"

class Machine : public PagePlaceholder {
  Q_OBJECT

 public:
  Machine(Store& s, const Report& r, QWidget* parent = nullptr);

  // "Export": stops playback and shows the export sheet for the page's report.
  void openExport();
  bool exporting() const { return exporting_; }

 private:
  Report r_;
  QList<File> files_;
  int mode_ = 2;
  TreeDelta delta_;
  bool reduceMotion_;
  bool exporting_ = false;
  bool playing_ = false;
  int speed_ = 1;
  QString content_;
  QString loaded_;
  QHash<QString, QList<File>> nearby_;
  QString filter_;
  QDateTime day_ = QDateTime::currentDateTime();
  QList<Change> removed_;
};
