/*
 * Runs the sheet that previews a history movie and exports it. The controls' edits to the film go
 * through setOptions(), which keeps options_ in range; refresh() then writes the state back to the
 * controls, and schedulePreview() starts a delayed preview. save() hands the export to a pool
 * thread, which reports back through calls queued on the application object. job_ is set from the
 * start of an export until finish(), and meanwhile option changes, preview choices and closing are
 * refused.
 */
#include "film/export_movie.h"

#include "core/presentation.h"
#include "core/reveal.h"
#include "core/store.h"
#include "core/thread_pools.h"
#include "film/destination.h"
#include "film/export_preview.h"
#include "film/export_segments.h"
#include "film/film_sources.h"
#include "film/movie_writer.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  followColor(label, secondary);
  return label;
}

constexpr int kSteps = 1000;  // of the progress bar

}  // namespace

ExportMovie::ExportMovie(Store& s, const Report& r, QWidget* parent) : QDialog(parent), s_(s), r_(r) {
  // The whole timeline is chosen at first; an empty one gives 0 instead of -1.
  options_.end = std::max<int>(int(r_.Timeline.size()) - 1, 0);
  setWindowModality(Qt::WindowModal);
  // The sheet takes the main window's appearance.
  setAttribute(Qt::WA_WindowPropagation);
  setWindowTitle(QStringLiteral("Export history"));
  // Each start() restarts the timer, so a run of quick changes, such as a slider drag, leads to
  // one preview 140 ms after the last of them.
  settle_.setSingleShot(true);
  settle_.setInterval(140);
  connect(&settle_, &QTimer::timeout, this, &ExportMovie::runPreview);
  // save() takes an empty answer as a choice called off.
  chooseDestination = [this] {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("MPEG-4 movie (*.mp4)"));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.selectFile(QStringLiteral("Vistrel.mp4"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  // build() comes first because the other two write to the widgets it creates.
  build();
  refresh();
  schedulePreview();
}

// The worker has its own copies and may outlive the sheet: it is told to cancel, and calls it
// still posts find the QPointer empty.
ExportMovie::~ExportMovie() {
  cancelExport();
  s_.exportOpen = false;
}

QString ExportMovie::title() const { return filmTitle(r_); }

// Until there is an index, the label is made without a lookup.
QString ExportMovie::description(int position) const {
  const auto index = s_.index();
  return positionLabel(r_, index ? &index->lookup : nullptr, position);
}

void ExportMovie::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(14);
  // Keeps the sheet at its size hint, so it grows and shrinks as refresh() shows or hides the
  // growth note and the error.
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* header = new QHBoxLayout();
  header->setSpacing(6);
  symbol_ = new QLabel(this);
  header_ = new QLabel(QStringLiteral("Export history"), this);
  header_->setFont(fontFor(TextStyle::title2, QFont::Bold));
  formats_ = secondaryLabel(QStringLiteral("MP4  \u00B7  H.264  \u00B7  24 fps"), this);
  header->addWidget(symbol_);
  header->addWidget(header_);
  header->addStretch(1);
  header->addWidget(formats_);
  column->addLayout(header);

  mainRow_ = new QWidget(this);
  auto* row = new QHBoxLayout(mainRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(18);
  auto* previewColumn = new QVBoxLayout();
  previewColumn->setSpacing(10);
  box_ = new PreviewBox(mainRow_);
  previewPicker_ = new Segments(QStringLiteral("Preview"), {{"Start", 0}, {"Middle", 1}, {"End", 2}}, mainRow_);
  previewColumn->addWidget(box_, 0, Qt::AlignHCenter);
  previewColumn->addWidget(previewPicker_, 0, Qt::AlignHCenter);
  row->addLayout(previewColumn);
  row->setAlignment(previewColumn, Qt::AlignVCenter);

  auto* optionsBox = new QWidget(mainRow_);
  optionsBox->setFixedWidth(280);
  auto* optionsColumn = new QVBoxLayout(optionsBox);
  optionsColumn->setContentsMargins(0, 0, 0, 0);
  optionsColumn->setSpacing(16);
  mode_ = new Segments(QStringLiteral("Mode"), {{"Composition", 0}, {"Growth", 1}}, optionsBox);
  duration_ = new Segments(QStringLiteral("Duration"), {{"10s", 10}, {"30s", 30}, {"60s", 60}}, optionsBox);
  format_ = new Segments(QStringLiteral("Format"), {{"16:9", 0}, {"1:1", 1}, {"9:16", 2}}, optionsBox);
  auto* resolutionRow = new QHBoxLayout();
  resolutionRow->addWidget(new QLabel(QStringLiteral("Resolution"), optionsBox));
  resolution_ = new QComboBox(optionsBox);
  resolution_->addItem(QStringLiteral("1080p"), 1080);
  resolution_->addItem(QStringLiteral("4K"), 2160);
  resolutionRow->addWidget(resolution_, 1);
  info_ = secondaryLabel(QString(), optionsBox);
  anonymous_ = new QCheckBox(QStringLiteral("Hide repository and file names"), optionsBox);
  note_ = secondaryLabel(
      QStringLiteral("Dates, counts and commit positions stay visible. Up to 160 files are shown individually."),
      optionsBox);
  note_->setFont(fontFor(TextStyle::caption));
  note_->setWordWrap(true);
  optionsColumn->addWidget(mode_);
  optionsColumn->addWidget(duration_);
  optionsColumn->addWidget(format_);
  optionsColumn->addLayout(resolutionRow);
  optionsColumn->addWidget(info_);
  optionsColumn->addWidget(anonymous_);
  optionsColumn->addWidget(note_);
  row->addWidget(optionsBox, 0, Qt::AlignVCenter);
  column->addWidget(mainRow_);

  growthNote_ = secondaryLabel(QStringLiteral("Area tracks total lines relative to the largest sample. Changed files flash."),
                               this);
  growthNote_->setFont(fontFor(TextStyle::caption));
  column->addWidget(growthNote_);

  range_ = new QWidget(this);
  auto* rangeColumn = new QVBoxLayout(range_);
  rangeColumn->setContentsMargins(0, 0, 0, 0);
  rangeColumn->setSpacing(14);
  // With fewer than two timeline entries the sliders still span 0 to 1; refresh() disables them in
  // that case.
  const int last = std::max<int>(int(r_.Timeline.size()), 2) - 1;
  from_ = new QLabel(range_);
  fromSlider_ = new QSlider(Qt::Horizontal, range_);
  to_ = new QLabel(range_);
  toSlider_ = new QSlider(Qt::Horizontal, range_);
  for (QSlider* slider : {fromSlider_, toSlider_}) {
    slider->setRange(0, last);
    slider->setSingleStep(1);
    slider->setPageStep(1);
  }
  rangeColumn->addWidget(from_);
  rangeColumn->addWidget(fromSlider_);
  rangeColumn->addWidget(to_);
  rangeColumn->addWidget(toSlider_);
  column->addWidget(range_);

  errorText_ = new QLabel(this);
  followColor(errorText_, [](const QPalette& p) { return systemColor(SystemColor::Red, isDark(p)); });
  errorText_->setWordWrap(true);
  errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(errorText_);

  auto* bottom = new QWidget(this);
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setContentsMargins(0, 0, 0, 0);
  running_ = new QWidget(bottom);
  auto* runningRow = new QHBoxLayout(running_);
  runningRow->setContentsMargins(0, 0, 0, 0);
  bar_ = new QProgressBar(running_);
  bar_->setRange(0, kSteps);
  bar_->setTextVisible(false);
  percent_ = new QLabel(running_);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), running_);
  // Push buttons in a dialog are auto-default and would take over the Enter key while focused;
  // switching this off leaves Enter to the export button.
  cancel_->setAutoDefault(false);
  runningRow->addWidget(bar_, 1);
  runningRow->addWidget(percent_);
  runningRow->addWidget(cancel_);
  idle_ = new QWidget(bottom);
  auto* idleRow = new QHBoxLayout(idle_);
  idleRow->setContentsMargins(0, 0, 0, 0);
  reveal_ = new QPushButton(QStringLiteral("Reveal movie"), idle_);
  reveal_->setAutoDefault(false);
  close_ = new QPushButton(QStringLiteral("Close"), idle_);
  close_->setAutoDefault(false);
  export_ = new QPushButton(QStringLiteral("Export MP4\u2026"), idle_);
  export_->setDefault(true);
  idleRow->addWidget(reveal_);
  idleRow->addStretch(1);
  idleRow->addWidget(close_);
  idleRow->addWidget(export_);
  bottomRow->addWidget(running_);
  bottomRow->addWidget(idle_);
  // The rows with a flexible space take the sheet's full width of 710.
  bottom->setMinimumWidth(710 - 2 * 22);
  column->addWidget(bottom);

  // Turns a small edit of the options into a slot. The edit works on a copy that goes through
  // setOptions(), so no control writes options_ directly. The inner lambda is generic because
  // signals send an int or a bool.
  const auto change = [this](auto edit) {
    return [this, edit](auto value) {
      FilmOptions next = options_;
      edit(next, value);
      setOptions(next);
    };
  };
  connect(mode_, &Segments::chosen, this, change([](FilmOptions& o, int v) { o.growth = v == 1; }));
  connect(duration_, &Segments::chosen, this, change([](FilmOptions& o, int v) { o.seconds = v; }));
  connect(format_, &Segments::chosen, this, change([](FilmOptions& o, int v) { o.ratio = v; }));
  // The signal carries a row, while the edge length is stored as the item's data, so row 1 becomes
  // 2160 before the edit sees it.
  connect(resolution_, &QComboBox::activated, this, [this, change](int row) {
    change([](FilmOptions& o, int v) { o.edge = v; })(resolution_->itemData(row).toInt());
  });
  connect(anonymous_, &QCheckBox::toggled, this, change([](FilmOptions& o, bool v) { o.anonymous = v; }));
  // The two ends cannot cross: with the end at 40, moving the start to 55 stores 40, and refresh()
  // writes 40 back to the slider.
  connect(fromSlider_, &QSlider::valueChanged, this,
          change([](FilmOptions& o, int v) { o.start = std::min(o.end, v); }));
  connect(toSlider_, &QSlider::valueChanged, this, change([](FilmOptions& o, int v) { o.end = std::max(o.start, v); }));
  connect(previewPicker_, &Segments::chosen, this, &ExportMovie::setPreviewIndex);
  connect(cancel_, &QPushButton::clicked, this, &ExportMovie::cancelExport);
  connect(close_, &QPushButton::clicked, this, &ExportMovie::reject);
  connect(export_, &QPushButton::clicked, this, &ExportMovie::save);
  connect(reveal_, &QPushButton::clicked, this, [this] {
    if (!result_.isEmpty()) revealInFileManager(result_);
  });
  followPalette(this, [this] { restyle(); });
}

// Ignored during an export, so the sheet goes on showing the options that the worker copied.
void ExportMovie::setOptions(const FilmOptions& options) {
  if (job_) return;
  options_ = options;
  const int last = std::max<int>(int(r_.Timeline.size()) - 1, 0);
  // The start is clamped first because it is the lower bound for the end, which keeps 0 <= start
  // <= end <= last. With 5 entries, a start of 7 and an end of 2 both become 4.
  options_.start = std::clamp(options_.start, 0, last);
  options_.end = std::clamp(options_.end, options_.start, last);
  refresh();
  schedulePreview();
}

void ExportMovie::setPreviewIndex(int index) {
  if (job_) return;
  previewIndex_ = std::clamp(index, 0, 2);
  refresh();
  schedulePreview();
}

const QImage& ExportMovie::still() const { return box_->still(); }

// False from the moment a change clears the old still until the new one arrives, and also after a
// preview that failed.
bool ExportMovie::previewReady() const { return !box_->still().isNull(); }

// Puts every control in line with the state; signals from that are ignored.
void ExportMovie::refresh() {
  // Without the blockers, setting a slider or the check box here would call setOptions(), which
  // calls refresh() again while the other controls still hold old values. They last until the
  // function returns.
  const QSignalBlocker blockers[] = {QSignalBlocker(mode_),       QSignalBlocker(duration_),
                                     QSignalBlocker(format_),     QSignalBlocker(resolution_),
                                     QSignalBlocker(anonymous_),  QSignalBlocker(fromSlider_),
                                     QSignalBlocker(toSlider_),   QSignalBlocker(previewPicker_)};
  mode_->setValue(options_.growth ? 1 : 0);
  duration_->setValue(options_.seconds);
  format_->setValue(options_.ratio);
  // findData() returns -1 for an edge that is not in the list; the first row is shown then.
  resolution_->setCurrentIndex(std::max(resolution_->findData(options_.edge), 0));
  anonymous_->setChecked(options_.anonymous);
  fromSlider_->setValue(options_.start);
  toSlider_->setValue(options_.end);
  previewPicker_->setValue(previewIndex_);
  info_->setText(QStringLiteral("%1 \u00D7 %2 \u00B7 %3 snapshots")
                     .arg(options_.width())
                     .arg(options_.height())
                     .arg(options_.indices().size()));
  from_->setText(QStringLiteral("From  ") + description(options_.start));
  to_->setText(QStringLiteral("To      ") + description(options_.end));
  growthNote_->setVisible(options_.growth);
  errorText_->setText(error_);
  errorText_->setVisible(!error_.isEmpty());
  // Caps a long message at three lines so that it cannot stretch the sheet.
  errorText_->setMaximumHeight(errorText_->fontMetrics().lineSpacing() * 3);

  const bool busy = job_.has_value();
  mainRow_->setEnabled(!busy);
  range_->setEnabled(!busy && r_.Timeline.size() > 1);
  running_->setVisible(busy);
  idle_->setVisible(!busy);
  // The button lies inside idle_, so it shows only when no export runs and the last one left a
  // result.
  reveal_->setVisible(!result_.isEmpty());
  // A progress of 0.25 sets the bar to 250 of 1000 and the label to 25 percent.
  bar_->setValue(int(progress_ * kSteps));
  percent_->setText(QLocale().toString(qRound(progress_ * 100)) + QLocale().percent());
}

void ExportMovie::restyle() {
  // pixelSize() is -1 for a font sized in points, hence the fallback of 20.
  const int size = fontFor(TextStyle::title2).pixelSize();
  symbol_->setPixmap(symbolPixmap(QStringLiteral("film"), size > 0 ? size : 20, palette().color(QPalette::WindowText),
                                  devicePixelRatioF()));
}

// Names a preview by the options and the chosen position; schedulePreview() compares it to tell
// whether a new picture is needed.
QString ExportMovie::previewKey() const { return options_.key() + QLatin1Char('-') + QString::number(previewIndex_); }

void ExportMovie::schedulePreview() {
  const QString key = previewKey();
  // A change that ends in the same key, such as a slider pushed against its limit, keeps the
  // picture and any preview under way.
  if (key == previewKey_) return;
  previewKey_ = key;
  // The old job and still go at once, so the box does not show a picture that belongs to other
  // options while the timer runs. The last error goes too, including one left by an export.
  previewJob_.cancel();
  box_->setStill({});
  error_.clear();
  refresh();
  settle_.start();
}

void ExportMovie::runPreview() {
  const auto index = s_.index();
  const std::optional<Lookup> lookup = index ? std::optional<Lookup>(index->lookup) : std::nullopt;
  // The job captures copies of the report, lookup, options and cached film, so it reads no member
  // of the sheet while the user goes on editing.
  previewJob_.start(
      previewKey_, Pool::Engine,
      [r = r_, lookup, options = options_, at = previewIndex_, cached = cachedFilm_](const Task& task) {
        return attempt([&] { return makePreview(r, lookup, options, at, cached, task); });
      },
      [this](const Outcome<Preview>& outcome) {
        if (!outcome.ok()) {
          // A cancelled preview is no error to show, since schedulePreview() cancels the old one
          // whenever the key changes.
          if (!outcome.error().cancelled()) {
            error_ = outcome.error().description;
            refresh();
          }
          return;
        }
        // The cache is replaced only when this run hands back a film it built; later runs receive
        // it through their captures.
        if (outcome.value().built) cachedFilm_ = outcome.value().built;
        box_->setStill(outcome.value().still);
        emit previewShown();
      });
}

void ExportMovie::save() {
  if (job_) return;
  const QString destination = chooseDestination ? chooseDestination() : QString();
  if (destination.isEmpty()) return;
  // Checked before any state changes, so a refused destination leaves the result of an earlier
  // export in place.
  if (insideRepository(destination, r_.Root)) {
    error_ = QStringLiteral("Choose a location outside the repository.");
    refresh();
    return;
  }
  const auto index = s_.index();
  const Lookup lookup = index ? index->lookup : Lookup();
  progress_ = 0;
  error_.clear();
  result_.clear();
  const Task job;
  // The sheet is busy from here on. This has to precede the worker's start, because posted calls
  // are dropped unless job_ equals their job.
  job_ = job;
  refresh();

  QPointer<ExportMovie> self(this);
  // Lets the worker act on the sheet. The call is queued on the application object, which does not
  // depend on the sheet's lifetime, and the sheet is looked at only when the call runs there.
  // Comparing the jobs drops calls left over from an earlier export.
  const auto post = [self, job](auto apply) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [self, job, apply] {
          if (self && self->job_ && *self->job_ == job) apply(*self);
        },
        Qt::QueuedConnection);
  };
  // The application waits for the pools before it goes, so a cancelled
  // export still removes its temporary file when the application quits.
  threadPool(Pool::Engine).start([r = r_, options = options_, title = title(), lookup, destination, job, post] {
    const FrameFunction frame = [&](int position) { return exportFrame(r, lookup, position, options, job); };
    const ProgressFunction progress = [&](double value) {
      post([value](ExportMovie& sheet) {
        sheet.progress_ = value;
        sheet.refresh();
      });
    };
    // An Error ends here as text, so success and failure both reach the same closing call below.
    std::optional<QString> failure;
    try {
      writeMovie(destination, options, title, frame, progress, job);
    } catch (const Error& error) {
      failure = error.description;
    }
    // Posted after writeMovie() has returned, so progress calls queued before it run first.
    // result_ is set before finish(), whose refresh() decides whether the reveal button shows.
    post([job, failure, destination](ExportMovie& sheet) {
      if (!failure) sheet.result_ = destination;
      sheet.finish(job, failure);
    });
  });
}

// Clearing job_ first makes refresh() bring back the idle row and enable the controls. A failure
// after a cancel gets a fixed wording; if the movie was completed before the cancel took effect,
// there is no failure and the result stands.
void ExportMovie::finish(const Task& job, const std::optional<QString>& failure) {
  job_.reset();
  if (failure) error_ = job.isCancelled() ? QStringLiteral("Export cancelled") : *failure;
  refresh();
  emit exportEnded();
}

// Only asks the worker to stop. job_ stays set until finish() runs, so the sheet remains busy and
// a new export cannot start in between.
void ExportMovie::cancelExport() {
  if (job_) job_->cancel();
}

void ExportMovie::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  s_.exportOpen = true;
}

// A sheet can also be hidden without passing reject() or closeEvent(), so the export is cancelled
// here as well.
void ExportMovie::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  cancelExport();
  s_.exportOpen = false;
}

// During an export the window stays open; the user has to cancel first and wait for finish().
void ExportMovie::closeEvent(QCloseEvent* event) {
  if (job_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The Escape key and the Close button arrive here without a close event, so the same check is
// needed again.
void ExportMovie::reject() {
  if (job_) return;
  QDialog::reject();
}
