#pragma once
// Overview: the dashboard of the loaded report. Until the page is built it
// shows its title; its starting state is already held in its members.

#include <QDateTime>
#include <optional>

#include "core/records.h"
#include "kit/page_placeholder.h"

class Overview : public PagePlaceholder {
  Q_OBJECT

 public:
  Overview(Store& s, const Report& r, QWidget* parent = nullptr);

 private:
  Report r_;
  std::optional<QDateTime> hover_;
  std::optional<QDateTime> heatDay_;
};
