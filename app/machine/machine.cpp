/*
 * Turns one position in the timeline into a displayed snapshot and keeps the page's controls in
 * line with it. User input and playback change the store's step; storeChanged leads to refresh,
 * which requests the files for the commit id at that step and calls sync at once. When the files
 * arrive, displayed compares them with the previous ones, replaces the shown state, hands it to
 * the map or the outline and calls sync again. Between those two moments loaded_ differs from
 * hash(), and that difference drives the loading label, the Blame button and the playback wait.
 */
#include "machine/machine.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

#include "core/presentation.h"
#include "core/runner.h"
#include "core/store.h"
#include "film/export_movie.h"
#include "kit/activity_strip.h"
#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/reduce_motion.h"
#include "kit/segmented_picker.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"
#include "machine/code_map.h"
#include "machine/snapshot_panes.h"

using machine::Motion;
using machine::Transport;

namespace {

constexpr int kSpeeds[] = {1, 2, 5, 10};

// The split area: the window's background in a rectangle with corners of
// radius 8 that clips what it holds.
class RoundedArea : public QStackedWidget {
 public:
  using QStackedWidget::QStackedWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(), palette().color(QPalette::Window));
  }
  void resizeEvent(QResizeEvent* event) override {
    QStackedWidget::resizeEvent(event);
    // The stacked children would paint over the rounded corners, so the widget itself is masked.
    // The mask depends on the size and is rebuilt on each resize.
    setMask(QRegion(shape().toFillPolygon().toPolygon()));
  }

 private:
  QPainterPath shape() const {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    return path;
  }
};

// Waits `milliseconds` unless the task is cancelled first; false then.
bool pause(const Task& task, int milliseconds) {
  // A fixed deadline on the steady clock: slices that oversleep don't add up, and a change of the
  // system time has no effect.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!task.isCancelled()) {
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    // Sleeps at most 5 ms at a time, so a cancelled 65 ms wait ends after about one slice instead
    // of running to its end.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(5)));
  }
  return false;
}

QLabel* text(QWidget* parent, const QFont& font = fontFor(TextStyle::body)) {
  auto* label = new QLabel(parent);
  // Plain text keeps markup in report data, such as an author's name, from being interpreted as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  return label;
}

QLabel* dimmed(QLabel* label) {
  followColor(label, secondary);
  return label;
}

QLabel* tinted(QLabel* label, SystemColor color) {
  followColor(label, [color](const QPalette& p) { return systemColor(color, isDark(p)); });
  return label;
}

QPushButton* symbolButton(const QString& name, const QString& help, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setIcon(symbol(name));
  button->setToolTip(help);
  // The button shows only an icon, so the help text is also what a screen reader announces.
  button->setAccessibleName(help);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

Machine::Machine(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::TimeMachine, s, parent), r_(r), reduceMotion_(reduceMotion()) {
  setObjectName(QStringLiteral("page"));
  track(load_);
  track(prefetch_);

  auto* column = new QVBoxLayout(this);
  column->addWidget(topBar());

  area_ = new RoundedArea(this);
  panes_ = new SnapshotPanes(s, r_, area_);
  track(panes_->previews());
  area_->addWidget(panes_);
  mapHolder_ = new QWidget(area_);
  auto* inset = new QVBoxLayout(mapHolder_);
  inset->setContentsMargins(12, 12, 12, 12);
  area_->addWidget(mapHolder_);
  column->addWidget(area_, 1);

  column->addWidget(transportBar());
  column->addWidget(summary());
  const Index* index = s.index().get();
  strip_ = new ActivityStrip(index ? index->activity : QList<qint64>(), s.step(), this);
  column->addWidget(strip_);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  slider_->setFocusPolicy(Qt::StrongFocus);
  slider_->setAccessibleName(tr("Position"));
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // Only the user's moves arrive here: syncing blocks the signal.
    setPlaying(false);
    // sync gives the slider a range of at least 0 to 1, so with a single entry the value 1 must be
    // clamped back to 0.
    store().setStep(std::min<qint64>(r_.Timeline.size() - 1, value));
  });
  column->addWidget(slider_);
  column->addWidget(commitLine());
  author_ = dimmed(text(this));
  column->addWidget(author_);

  tick_.setTimerType(Qt::PreciseTimer);
  connect(&tick_, &QTimer::timeout, this, &Machine::tick);

  // These two calls come last because both reach sync, which writes to the labels, strip, slider,
  // menu and panes created above. setMode also builds the first map, still without files.
  setMode(mode_);
  refresh();
}

QWidget* Machine::topBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  modePicker_ = new SegmentedPicker({tr("Source"), tr("Diff to tip"), tr("Map")}, mode_, bar);
  modePicker_->setFixedWidth(240);
  connect(modePicker_, &SegmentedPicker::chosen, this, &Machine::setMode);
  row->addWidget(modePicker_);
  row->addStretch(1);
  blame_ = new QPushButton(tr("Blame"), bar);
  blame_->setFocusPolicy(Qt::StrongFocus);
  connect(blame_, &QPushButton::clicked, this, &Machine::openBlame);
  row->addWidget(blame_);
  export_ = new QPushButton(symbol(QStringLiteral("film")), tr("Export"), bar);
  export_->setFocusPolicy(Qt::StrongFocus);
  connect(export_, &QPushButton::clicked, this, &Machine::openExport);
  row->addWidget(export_);
  day_ = new QDateEdit(QDate::currentDate(), bar);
  day_->setCalendarPopup(true);
  // A typed date acts when it is committed; arrows and the calendar at once.
  day_->setKeyboardTracking(false);
  day_->setAccessibleName(tr("Date"));
  connect(day_, &QDateEdit::dateChanged, this, &Machine::pickDay);
  row->addWidget(day_);
  return bar;
}

QWidget* Machine::transportBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  // Keep the entries in the order of the Transport values: transportButton uses the enum value as
  // an index into transport_, which is filled from this list.
  const struct {
    Transport button;
    const char* symbolName;
    const char* help;
  } buttons[] = {
      {Transport::First, "backward.end.fill", "First"},   {Transport::Back, "backward.fill", "Back"},
      {Transport::PlayPause, "play.fill", "Play"},        {Transport::Forward, "forward.fill", "Forward"},
      {Transport::Last, "forward.end.fill", "Last"},
  };
  for (const auto& b : buttons) {
    QPushButton* button = symbolButton(QString::fromLatin1(b.symbolName), tr(b.help), bar);
    connect(button, &QPushButton::clicked, this, [this, which = b.button] { press(which); });
    transport_ << button;
    row->addWidget(button);
  }
  QPushButton* play = transportButton(Transport::PlayPause);
  play->setDefault(false);
  play->setAutoDefault(false);
  play->setMinimumWidth(44);
  play->setProperty("symbol", QStringLiteral("play.fill"));  // read by the restyle below
  // The prominent one: filled with the tint, its symbol in white.
  // The page's palette, not the button's: a style sheet stops the window's
  // palette from reaching the button.
  followPalette(this, [this, play] {
    const QPalette p = palette();
    play->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %1; border-radius: 5px;"
                                       " padding: 3px 12px; } QPushButton:focus { border-color: %2; }"
                                       " QPushButton:pressed { background-color: %3; }")
                            .arg(tint(p).name(), p.color(QPalette::WindowText).name(), tint(p).darker(120).name()));
    // The symbol comes from the property that setPlaying updates, so a palette change during
    // playback keeps the pause symbol.
    play->setIcon(symbol(play->property("symbol").toString(), Qt::white));
  });
  play->setToolTip(tr("Play"));

  speedPicker_ = new QComboBox(bar);
  // The speed is stored as item data; setSpeed finds its entry by that number, not by the label.
  for (const int speed : kSpeeds) speedPicker_->addItem(QStringLiteral("%1\u00d7").arg(speed), speed);
  speedPicker_->setFixedWidth(80);
  speedPicker_->setAccessibleName(tr("Speed"));
  connect(speedPicker_, &QComboBox::activated, this,
          [this](int index) { setSpeed(speedPicker_->itemData(index).toInt()); });
  row->addWidget(speedPicker_);
  row->addStretch(1);
  position_ = dimmed(text(bar));
  row->addWidget(position_);
  return bar;
}

QWidget* Machine::summary() {
  auto* bar = new QWidget(this);
  bar->setToolTip(tr("Compared with the previous displayed snapshot"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  const QFont caption = fontFor(TextStyle::caption);
  const QFont digits = fontFor(TextStyle::caption, true);
  QLabel* since = dimmed(text(bar, caption));
  since->setText(tr("Since last snapshot"));
  row->addWidget(since);
  row->addStretch(1);
  // The order of summary_ matters: sync addresses the loading label as 0 and the added, modified
  // and removed counts as 1, 2 and 3.
  summary_ << dimmed(text(bar, caption));
  summary_.first()->setText(tr("Loading snapshot…"));
  summary_ << tinted(text(bar, digits), SystemColor::Green) << tinted(text(bar, digits), SystemColor::Orange)
           << tinted(text(bar, digits), SystemColor::Red);
  for (QLabel* label : summary_) row->addWidget(label);
  return bar;
}

QWidget* Machine::commitLine() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  menu_ = new QToolButton(bar);
  menu_->setPopupMode(QToolButton::InstantPopup);
  menu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  menu_->setFixedWidth(120);
  menu_->setFocusPolicy(Qt::StrongFocus);
  menu_->setAccessibleName(tr("Commit"));
  auto* items = new QMenu(menu_);
  // Without an index the menu stays empty. Each action holds its own copy of the commit id, since
  // the item list is gone once the loop ends.
  if (const Index* index = store().index().get())
    for (const machine::MenuItem& item : machine::commitMenu(r_, *index))
      items->addAction(item.label, this, [this, hash = item.hash] { store().travel(hash); });
  menu_->setMenu(items);
  row->addWidget(menu_);
  message_ = new ElidedLabel(QString(), Qt::ElideRight, bar);
  message_->setFont(fontFor(TextStyle::body, QFont::Bold));
  row->addWidget(message_, 1);
  date_ = text(bar);
  row->addWidget(date_);
  return bar;
}

QPushButton* Machine::transportButton(Transport button) const { return transport_.at(int(button)); }

QLabel* Machine::summaryText(int which) const { return summary_.at(which); }

QString Machine::hash() const { return machine::hashAt(r_, store().step()); }

std::optional<Commit> Machine::commit() const { return machine::commitOf(r_, store().index().get(), hash()); }

void Machine::setMode(int mode) {
  mode_ = mode;
  // setMode is also called from code, not only by the picker, so the picker is told the mode here.
  modePicker_->setCurrent(mode);
  if (mode == machine::Map) {
    buildMap();
    area_->setCurrentWidget(mapHolder_);
    panes_->pause();
  } else {
    // map_ is a QPointer and becomes null by this delete, which is what displayed tests before it
    // passes on a snapshot.
    delete map_;
    // Snapshots that arrived while the map was showing were only marked as stale; the outline
    // catches up here, before it becomes visible.
    if (panesStale_) showInPanes();
    area_->setCurrentWidget(panes_);
  }
  sync();
}

void Machine::buildMap() {
  // Each time the map is shown it starts afresh.
  delete map_;
  map_ = new CodeMap(store(), files_, mapHolder_);
  // A new map gets the snapshot already on display at once. Otherwise it would stay empty until
  // the next load finished.
  map_->setSnapshot(files_, delta_, loaded_);
  mapHolder_->layout()->addWidget(map_);
}

void Machine::setSpeed(int speed) {
  // The same speed again keeps the running interval.
  if (speed == speed_) return;
  speed_ = speed;
  const QSignalBlocker quiet(speedPicker_);
  // findData gives -1 for a speed that is not in kSpeeds, and the box then shows no selection,
  // though the speed still applies.
  speedPicker_->setCurrentIndex(speedPicker_->findData(speed));
  // A new speed starts a new interval.
  if (playing_) tick_.start(machine::interval(speed_));
}

void Machine::press(Transport button) {
  // The model decides both the new step and whether playback goes on: First, Back, Forward and
  // Last stop it, PlayPause toggles it.
  move(machine::transport(button, {store().step(), playing_}, r_.Timeline.size()));
}

void Machine::move(Motion motion) {
  if (motion.step != store().step()) store().setStep(motion.step);
  setPlaying(motion.playing);
}

void Machine::setPlaying(bool playing) {
  // The timer is touched only on a real change. tick comes through here with playing still true,
  // and a restart would begin the interval again each time.
  if (playing != playing_) {
    playing_ = playing;
    if (playing_)
      tick_.start(machine::interval(speed_));
    else
      tick_.stop();
  }
  QPushButton* play = transportButton(Transport::PlayPause);
  const QString name = playing_ ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
  // Kept for the restyle in transportBar, which sets the icon again when the palette changes.
  play->setProperty("symbol", name);
  play->setIcon(symbol(name, Qt::white));
  play->setToolTip(playing_ ? tr("Pause") : tr("Play"));
  play->setAccessibleName(play->toolTip());
}

void Machine::tick() {
  // While the files for the current step are still loading, loaded_ differs from hash() and the
  // step stays put. Playback thus waits for slow snapshots instead of skipping them, and tries
  // again at the next interval.
  const Motion next = machine::playbackTick({store().step(), playing_}, r_.Timeline.size(), loaded_ == hash());
  move(next);
}

void Machine::pickDay(const QDate& day) {
  const Index* index = store().index().get();
  if (!index) return;
  // No value means that the commit at the position already falls on that day, so the position
  // stays.
  if (const std::optional<qint64> step = machine::stepForDay(day, commit(), r_, *index)) store().setStep(*step);
}

void Machine::openBlame() {
  setPlaying(false);
  // Set before the page changes, so that the revision is in place when the blame page comes up.
  store().blameRevision = hash();
  store().setPage(PageId::BlameExplorer);
}

void Machine::openExport() {
  setPlaying(false);
  exporting_ = true;
  auto* sheet = new ExportMovie(store(), r_, this);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  connect(sheet, &QDialog::finished, this, [this] { exporting_ = false; });
  // open returns at once, so exporting_ stays true until the dialog reports finished; the dialog
  // then deletes itself on closing.
  sheet->open();
}

void Machine::storeChanged() { refresh(); }

void Machine::refresh() {
  // load comes first, then sync shows the new position and its loading state without waiting for
  // the files.
  load();
  sync();
}

void Machine::load() {
  const QString hash = this->hash();
  std::optional<QList<File>> known;
  // Files already at hand are looked up here on the calling thread and copied into the job, so the
  // worker never reads r_ or nearby_.
  if (hash == r_.Tip)
    known = r_.Files;
  else if (const auto hit = nearby_.constFind(hash); hit != nearby_.constEnd())
    known = *hit;
  // The longer wait lets a dragged slider pass over positions: each move within 65 ms replaces the
  // load before it fetches anything. Playback moves at a steady pace and needs only 5 ms. Known
  // files go through the same wait.
  const int wait = playing_ ? 5 : 65;
  const bool started = load_.start(
      hash, Pool::Engine,
      [root = r_.Root, hash, known, wait](const Task& task) -> Outcome<QList<File>> {
        // A move during the pause ends the load before any request.
        if (!pause(task, wait)) return Error::cancellation();
        if (known) return *known;
        return attempt([&] { return fetch({QStringLiteral("tree"), root, hash}, task).Files; });
      },
      [this, hash](const Outcome<QList<File>>& outcome) { displayed(hash, outcome); });
  // A refresh that starts no new load must leave the running prefetch and the date picker as they
  // are.
  if (!started) return;
  prefetch_.cancel();
  // The date picker follows the position.
  if (const std::optional<Commit> shown = commit()) {
    // Without the blocker, setting the date would call pickDay, which could move the position the
    // date was taken from.
    const QSignalBlocker quiet(day_);
    day_->setDate(shown->day().toLocalTime().date());
  }
}

void Machine::displayed(const QString& hash, const Outcome<QList<File>>& outcome) {
  if (!outcome.ok()) {
    // A cancelled load is the normal result of moving on, so it neither stops playback nor shows
    // an error. A real failure does both and leaves the previous snapshot on display.
    if (outcome.error().cancelled()) return;
    setPlaying(false);
    store().setError(outcome.error().description);
    return;
  }
  const QList<File>& files = outcome.value();
  removed_ = machine::removedFrom(machine::commitOf(r_, store().index().get(), hash), files);
  // Must run before files_ is replaced, since it compares the old list with the new one. The first
  // snapshot gets an empty delta; otherwise all its files would count as added.
  TreeDelta delta = loaded_.isEmpty() ? TreeDelta() : TreeDelta(files_, files);
  // Also needs the old state: before is the size of the outgoing list, and an empty loaded_ marks
  // the first load.
  lastAnimation_ = machine::animationSeconds({.reduceMotion = reduceMotion_,
                                              .mode = mode_,
                                              .firstLoad = loaded_.isEmpty(),
                                              .before = files_.size(),
                                              .after = files.size(),
                                              .playing = playing_,
                                              .speed = speed_});
  delta_ = std::move(delta);
  files_ = files;
  // From here on loaded_ names the commit that files_, delta_ and removed_ belong to; these fields
  // must change together.
  loaded_ = hash;
  if (map_) map_->setSnapshot(files_, delta_, loaded_, lastAnimation_);
  // The outline is built only while it is shown.
  panesStale_ = true;
  if (mode_ != machine::Map) showInPanes();
  // With no file selected yet, the first one is chosen, which also allows the Blame button to be
  // enabled.
  if (store().path().isEmpty() && !files_.isEmpty()) store().setPath(files_.first().Path);
  sync();
  // Larger snapshots are neither cached nor followed by a prefetch, which bounds the memory held
  // by nearby_.
  if (files_.size() > machine::kCachedFiles) return;
  if (const Index* index = store().index().get()) nearby_ = machine::pruned(nearby_, *index, store().step(), hash, files_);
  prefetch();
}

void Machine::showInPanes() {
  panesStale_ = false;
  // Uses loaded_, not the current position: the user may have moved on, and the changes must match
  // the files in files_.
  const std::optional<Commit> shown = machine::commitOf(r_, store().index().get(), loaded_);
  panes_->setSnapshot(files_, machine::changesByPath(shown), removed_);
}

void Machine::prefetch() {
  // An empty id means there is nothing to fetch: the next snapshot is cached already, or it is the
  // last one or beyond.
  const QString next = machine::prefetchFor(r_, store().step(), nearby_);
  if (next.isEmpty()) return;
  prefetch_.start(
      next, Pool::Engine,
      [root = r_.Root, next](const Task& task) {
        return attempt([&] { return fetch({QStringLiteral("tree"), root, next}, task).Files; });
      },
      [this, next](const Outcome<QList<File>>& outcome) {
        // A failed prefetch is dropped; the position is fetched when it is current.
        if (outcome.ok() && outcome.value().size() <= machine::kCachedFiles) nearby_.insert(next, outcome.value());
      });
}

void Machine::sync() {
  const qint64 step = store().step();
  const qint64 count = r_.Timeline.size();
  const QString hash = this->hash();
  const std::optional<Commit> shown = commit();
  // False from a move until its files arrive. The counts are hidden meanwhile, as they still
  // describe the earlier snapshot.
  const bool current = loaded_ == hash;

  // Steps count from 0 and the text from 1, so step 0 of 120 reads "1 / 120".
  position_->setText(tr("First parent  \u00b7  %1 / %2").arg(step + 1).arg(count));
  summary_[0]->setVisible(!current);
  for (int k = 1; k < summary_.size(); ++k) summary_[k]->setVisible(current);
  summary_[1]->setText(tr("+%1 added").arg(delta_.added.size()));
  summary_[2]->setText(tr("~%1 modified").arg(delta_.modified.size()));
  summary_[3]->setText(tr("\u2212%1 removed").arg(delta_.removed.size()));
  strip_->setStep(step);
  {
    const QSignalBlocker quiet(slider_);
    // The maximum is kept at 1 or more, so a single entry gives the range 0 to 1, and the slider
    // is disabled for it below.
    slider_->setRange(0, int(std::max<qint64>(count - 1, 1)));
    slider_->setValue(int(std::min(step, std::max<qint64>(count - 1, 1))));
    slider_->setEnabled(count != 1);
  }
  menu_->setText(hash.left(8));
  message_->setText(shown ? shown->Message : QString());
  date_->setText(date(shown));
  author_->setText(shown ? shown->Author : QString());
  blame_->setVisible(mode_ == machine::Source);
  // Blame needs a selected file and a position whose files are on display.
  blame_->setEnabled(!store().path().isEmpty() && current);
  // The panes get both the wanted and the loaded id, so they can tell when the two differ. In Map
  // mode they were paused by setMode and are not called.
  if (mode_ != machine::Map) panes_->follow({hash, loaded_, store().path(), mode_});
}
