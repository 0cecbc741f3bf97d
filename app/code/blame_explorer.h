#pragma once
// BlameExplorer: the blame of one file at one commit (page 12). Until the page
// is built it shows its title; the constructor already takes the page's
// starting state.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class BlameExplorer : public PagePlaceholder {
  Q_OBJECT

 public:
  BlameExplorer(Store& s, const Report& r, QString revision, QList<Attribution> lines,
                std::optional<qint64> selected, QString query, bool busy, QString failure,
                QList<QPair<QString, QString>> trail, QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  QString revision_;
  QList<Attribution> lines_;
  std::optional<qint64> selected_;
  QString query_;
  bool busy_;
  QString failure_;
  QList<QPair<QString, QString>> trail_;
};
