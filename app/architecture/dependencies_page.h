#pragma once
// Dependencies: the local import graph (page 13). Until the page is built it
// shows its title; the constructor already takes the page's starting state.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Dependencies : public PagePlaceholder {
  Q_OBJECT

 public:
  Dependencies(Store& s, const Report& r, std::optional<ModuleGraph> graph, QHash<QString, QString> mapping,
               QStringList keys, QString failure, QStringList trail, QString search, int mode,
               QStringList impact, QString focus, QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  std::optional<ModuleGraph> graph_;
  QHash<QString, QString> mapping_;
  QStringList keys_;
  QString failure_;
  QStringList trail_;
  QString search_;
  int mode_;
  QStringList impact_;
  QString focus_;
};
