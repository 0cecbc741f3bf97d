#pragma once
// Overview: the dashboard of the loaded report (page 0). Until the page is
// built it shows its title; the constructor already takes the page's starting
// state.

#include <QDateTime>
#include <optional>

#include "core/records.h"
#include "page_placeholder.h"

class Store;

class Overview : public PagePlaceholder {
  Q_OBJECT

 public:
  Overview(Store& s, const Report& r, std::optional<QDateTime> hover, std::optional<QDateTime> heatDay,
           QWidget* parent = nullptr);

 private:
  Store& s_;
  Report r_;
  std::optional<QDateTime> hover_;
  std::optional<QDateTime> heatDay_;
};
