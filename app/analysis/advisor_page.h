#pragma once
// Advisor: the change advisor (page 9). It shows what the watch loop's last
// scan found: the changed entries of the working tree and, for them, the
// tracked paths that usually changed with them, as review cards with their
// evidence. The page starts no request of its own; it reads the scan from
// the Store and writes the advisor's settings back, each of which starts a
// new scan. "Auto · 5s" is the "liveAdvisor" setting.

#include <QPointer>
#include <optional>

#include "analysis/advisor_model.h"
#include "analysis/evidence_sheet.h"
#include "core/advisor.h"
#include "core/records.h"
#include "kit/page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class UnavailableView;

class Advisor : public Page {
  Q_OBJECT

 public:
  Advisor(Store& s, const Report& r, QWidget* parent = nullptr);

  bool includeHidden() const { return includeHidden_; }
  void setIncludeHidden(bool on);
  const std::optional<Suggestion>& evidence() const { return evidence_; }
  // Opens the evidence sheet of a suggestion; none closes it.
  void setEvidence(const std::optional<Suggestion>& suggestion);
  EvidenceSheet* sheet() const { return sheet_; }
  SuggestionsModel* model() const { return model_; }
  QListView* list() const { return list_; }

  // A card's controls, as using them does it.
  void review(const QString& id, const QString& state);  // "" restores
  void choose(const QString& id);
  void timeline(const QString& id);

 protected:
  void storeChanged() override;

 private:
  QWidget* headerRow();
  QWidget* content();
  void refresh();
  void showMenu(int row, const QPoint& global);

  Report r_;
  bool live_ = true;
  bool includeHidden_ = false;
  std::optional<Suggestion> evidence_;
  QStringList shownDirty_;

  QLabel* time_ = nullptr;
  QCheckBox* liveSwitch_ = nullptr;
  QStackedWidget* state_ = nullptr;
  UnavailableView* failure_ = nullptr;
  QComboBox* changes_ = nullptr;
  QSpinBox* minimum_ = nullptr;
  QCheckBox* showHidden_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* none_ = nullptr;
  SuggestionsModel* model_ = nullptr;
  QListView* list_ = nullptr;
  QPointer<EvidenceSheet> sheet_;

  friend class CardDelegate;
};
