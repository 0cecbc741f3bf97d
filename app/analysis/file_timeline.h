#pragma once
// FileTimeline: the history of the selected file (page 10). Until the page is
// built it shows its title; the constructor already takes the page's starting
// state.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class FileTimeline : public PagePlaceholder {
  Q_OBJECT

 public:
  FileTimeline(Store& s, const Report& r, QList<Revision> rows, QString failure, bool busy,
               std::optional<QString> selection, bool monthly, std::optional<QDateTime> selectedDate,
               QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  QList<Revision> rows_;
  QString failure_;
  bool busy_;
  std::optional<QString> selection_;
  bool monthly_;
  std::optional<QDateTime> selectedDate_;
};
