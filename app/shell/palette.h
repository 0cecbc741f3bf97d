#pragma once
// CommandPalette: the sheet (660 × 465) in which the user finds an item by
// typing and picks it with the keyboard or the mouse. Each change of the text
// starts a ranking off the main thread and cancels the one before, so only
// the ranking of the current text is ever shown; until it arrives the rows
// are hidden and Return does nothing (`busy`). Choosing remembers the item's
// id, puts the item in the pending slot and closes the sheet; the window
// performs it once the sheet is gone. Escape closes without a choice.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

#include "shell/choice_candidates.h"
#include "core/job_tracker.h"

class QLabel;
class QLineEdit;
class QListView;
class QWidget;
class PaletteRows;
class Spinner;
class Store;

class CommandPalette : public QDialog {
  Q_OBJECT

 public:
  // `inputs` is asked on the main thread each time a ranking starts;
  // `pending` outlives the sheet and receives the chosen item.
  CommandPalette(std::function<PaletteInputs()> inputs, std::optional<Choice>& pending,
                 QWidget* parent = nullptr);
  // Over the store: its fixed items, its report and its index's authors.
  CommandPalette(Store& s, std::optional<Choice>& pending, QWidget* parent = nullptr);
  ~CommandPalette() override;

  QString query() const { return query_; }
  void setQuery(const QString& text);
  const Choices& results() const { return results_; }
  int selected() const { return selected_; }
  const std::optional<QString>& completed() const { return completed_; }
  // The rows on screen do not belong to the current text.
  bool busy() const { return !completed_ || *completed_ != query_; }

  // Moves the highlight by `delta` rows, wrapping around; nothing without rows.
  void move(int delta);
  // The user's pick; ignored while busy.
  void choose(const Choice& item);
  // Closing, with or without a choice, stops the running ranking.
  void done(int result) override;

 signals:
  // A finished ranking has replaced the rows.
  void ranked();

 protected:
  void showEvent(QShowEvent* event) override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startRanking();
  void buildAhead();
  using Built = std::optional<std::pair<PaletteInputs, Choices>>;
  void apply(const QString& q, const Choices& value, const Built& built);
  void showState();
  void restyle();

  std::function<PaletteInputs()> inputs_;
  std::optional<Choice>& pending_;
  QString query_;
  Choices results_;
  int selected_ = 0;
  std::optional<QString> completed_;
  JobTracker ranking_{this};  // keyed by the query
  // The last list built for a typed text, and what it was built from: while
  // those stay the same, typing on reuses it rather than making one item per
  // file and commit again. Opening builds it ahead in the background.
  Built built_;
  JobTracker ahead_{this};
  bool started_ = false;

  QLabel* glass_ = nullptr;
  QLineEdit* field_ = nullptr;
  Spinner* spinner_ = nullptr;
  QListView* list_ = nullptr;
  PaletteRows* rows_ = nullptr;
  QWidget* nothing_ = nullptr;
  QLabel* nothingTitle_ = nullptr;
  QLabel* nothingGlass_ = nullptr;
  QLabel* nothingHint_ = nullptr;
  QLabel* footerLeft_ = nullptr;
  QLabel* footerRight_ = nullptr;
};
