#pragma once
// BlameExplorer: the blame of one file at one commit. Until the page is built
// it shows its title; its starting state is already held in its members.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "core/records.h"
#include "kit/page_placeholder.h"

class BlameExplorer : public PagePlaceholder {
  Q_OBJECT

 public:
  BlameExplorer(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  QString revision_;
  QList<Attribution> lines_;
  std::optional<qint64> selected_;
  QString query_;
  bool busy_ = false;
  QString failure_;
  QList<QPair<QString, QString>> trail_;
};
