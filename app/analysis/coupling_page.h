#pragma once
// Coupling: the files changed together with one selected file, as the change
// network ("Graph") or as a ranked list ("Ranking"), with the three settings
// that decide which commits count. The finder sets the selection without
// opening the inspector. Coming into view without a selected file, the page
// selects the file with the most commits. Each mode has its own rows view,
// made afresh when the mode is chosen.

#include <QPointer>

#include "analysis/pairs.h"
#include "core/records.h"
#include "kit/page.h"

class ElidedLabel;
class QCheckBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class SegmentedPicker;

class Coupling : public Page {
  Q_OBJECT

 public:
  Coupling(Store& s, const Report& r, QWidget* parent = nullptr);

  bool graph() const { return graph_; }
  void setGraph(bool graph);
  Pairs* pairs() const { return pairs_; }

 protected:
  void storeChanged() override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildRows();

  Report r_;
  bool graph_ = true;
  ElidedLabel* path_;
  QPushButton* clear_;
  SegmentedPicker* mode_;
  QSpinBox* minimum_;
  QSpinBox* maximum_;
  QCheckBox* skipRoot_;
  QVBoxLayout* column_;
  QPointer<Pairs> pairs_;
};
