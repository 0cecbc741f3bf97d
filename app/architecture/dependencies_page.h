#pragma once
// Dependencies: the local import graph. Until the page is built it shows its
// title; its starting state is already held in its members.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/records.h"
#include "kit/page_placeholder.h"

class Dependencies : public PagePlaceholder {
  Q_OBJECT

 public:
  Dependencies(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  std::optional<ModuleGraph> graph_;
  QHash<QString, QString> mapping_;
  QStringList keys_;
  QString failure_;
  QStringList trail_;
  QString search_;
  int mode_ = 0;
  QStringList impact_;
  QString focus_;
};
