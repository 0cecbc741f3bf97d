#pragma once
// Machine: the time machine (page 2). It replays the first-parent timeline
// one snapshot at a time; its one position is Store.step, moved by the
// transport buttons, the slider, the date picker, the commit menu and
// playback. The snapshot at the position is one keyed job (its commit id):
// a short pause, then the tip's files from the report, a cached neighbour or
// the engine's "tree"; a new position or leaving the page cancels it and
// ends the engine run. The displayed files, the change to the snapshot shown
// before and the displayed id change together. Up to 15000 files the
// neighbours within one position stay cached and the next one is fetched
// ahead (silently). The snapshot shows as the code map or as the file
// outline with its preview.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

#include "core/job_tracker.h"
#include "core/outcome.h"
#include "core/records.h"
#include "core/tree_delta.h"
#include "kit/page.h"
#include "machine/machine_model.h"

class ActivityStrip;
class CodeMap;
class ElidedLabel;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;
class SegmentedPicker;
class SnapshotPanes;

class Machine : public Page {
  Q_OBJECT

 public:
  Machine(Store& s, const Report& r, QWidget* parent = nullptr);

  // The commit id at the position and its commit.
  QString hash() const;
  std::optional<Commit> commit() const;

  const QList<File>& files() const { return files_; }
  const TreeDelta& delta() const { return delta_; }
  const QString& loaded() const { return loaded_; }
  const QList<Change>& removed() const { return removed_; }
  const QHash<QString, QList<File>>& nearby() const { return nearby_; }
  int mode() const { return mode_; }
  bool playing() const { return playing_; }
  int speed() const { return speed_; }
  bool exporting() const { return exporting_; }
  // Seconds the last displayed change animated (0 for none).
  double lastAnimation() const { return lastAnimation_; }

  void setMode(int mode);
  void setSpeed(int speed);
  void press(machine::Transport button);
  // One playback interval (the timer's; tests call it directly).
  void tick();

  SegmentedPicker* modePicker() const { return modePicker_; }
  QPushButton* blameButton() const { return blame_; }
  QPushButton* exportButton() const { return export_; }
  QDateEdit* datePicker() const { return day_; }
  QPushButton* transportButton(machine::Transport button) const;
  QComboBox* speedPicker() const { return speedPicker_; }
  QLabel* positionText() const { return position_; }
  QLabel* summaryText(int which) const;  // 0 loading, 1 added, 2 modified, 3 removed
  ActivityStrip* strip() const { return strip_; }
  QSlider* slider() const { return slider_; }
  QToolButton* commitMenu() const { return menu_; }
  ElidedLabel* messageText() const { return message_; }
  QLabel* dateText() const { return date_; }
  QLabel* authorText() const { return author_; }
  SnapshotPanes* panes() const { return panes_; }
  CodeMap* map() const { return map_; }
  QTimer& playback() { return tick_; }

 protected:
  void storeChanged() override;

 private:
  QWidget* topBar();
  QWidget* transportBar();
  QWidget* summary();
  QWidget* commitLine();
  void buildMap();
  void move(machine::Motion motion);
  void setPlaying(bool playing);
  void pickDay(const QDate& day);
  void openExport();
  void openBlame();
  void refresh();
  void load();
  void displayed(const QString& hash, const Outcome<QList<File>>& outcome);
  void prefetch();
  void showInPanes();
  void sync();

  Report r_;
  QList<File> files_;
  int mode_ = machine::Map;
  TreeDelta delta_;
  bool reduceMotion_;
  bool exporting_ = false;
  bool playing_ = false;
  int speed_ = 1;
  QString loaded_;
  QHash<QString, QList<File>> nearby_;
  QList<Change> removed_;
  double lastAnimation_ = 0;
  bool panesStale_ = false;  // the outline lags the displayed snapshot (Map mode)

  JobTracker load_{this};
  JobTracker prefetch_{this};
  QTimer tick_;

  SegmentedPicker* modePicker_ = nullptr;
  QPushButton* blame_ = nullptr;
  QPushButton* export_ = nullptr;
  QDateEdit* day_ = nullptr;
  QList<QPushButton*> transport_;
  QComboBox* speedPicker_ = nullptr;
  QLabel* position_ = nullptr;
  QList<QLabel*> summary_;
  ActivityStrip* strip_ = nullptr;
  QSlider* slider_ = nullptr;
  QToolButton* menu_ = nullptr;
  ElidedLabel* message_ = nullptr;
  QLabel* date_ = nullptr;
  QLabel* author_ = nullptr;
  QStackedWidget* area_ = nullptr;
  SnapshotPanes* panes_ = nullptr;
  QWidget* mapHolder_ = nullptr;
  QPointer<CodeMap> map_;
};
