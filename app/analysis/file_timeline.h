#pragma once
// FileTimeline: the history of the selected file. Until the page is built it
// shows its title; its starting state is already held in its members.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/records.h"
#include "kit/page_placeholder.h"

class FileTimeline : public PagePlaceholder {
  Q_OBJECT

 public:
  FileTimeline(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  QList<Revision> rows_;
  QString failure_;
  bool busy_ = false;
  std::optional<QString> selection_;
  bool monthly_ = false;
  std::optional<QDateTime> selectedDate_;
};
