#pragma once
// Hotspots: every changed path ranked by commits, lines added or deleted,
// churn, people or last change (page 3), with three text filters and two
// exclusions. The default options list the index's own ranking at once;
// any other options are evaluated in the background, keyed by the whole
// options, with a spinner until exactly their result arrives. A row click
// selects the path.

#include <QString>

#include <optional>

#include "analysis/hotspots_model.h"
#include "core/records.h"
#include "kit/page.h"

class JobTracker;
class QCheckBox;
class QLineEdit;
class QListView;
class QStackedWidget;

class Hotspots : public Page {
  Q_OBJECT

 public:
  Hotspots(Store& s, const Report& r, QWidget* parent = nullptr);

  // The options the view state and the period make now.
  HotspotOptions options() const;
  HotspotsModel& model() const { return *model_; }
  QListView* list() const { return list_; }
  // Whether the spinner stands in for the list.
  bool waiting() const;

 protected:
  void storeChanged() override;

 private:
  QWidget* headerRow();
  void update();
  void showListing(const HotspotListing& listing, const QString& key);

  QLineEdit* name_;
  QLineEdit* dir_;
  QLineEdit* ext_;
  QCheckBox* tests_;
  QCheckBox* generated_;
  HotspotSort sort_;
  std::optional<HotspotResult> result_;
  QString shownKey_;  // the options whose listing the model holds

  HotspotsModel* model_;
  QListView* list_;
  QStackedWidget* body_;
  QWidget* headerEnd_;  // as wide as the list's scroll bar
  JobTracker* jobs_;
};
