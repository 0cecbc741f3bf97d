/*
 * Turns store state into widgets in one direction: store signals are gathered by changes_ and end
 * in render, which picks the start page or the split, hands it the current values and then syncs
 * the alert, the source sheet and the monitor. User actions travel the other way, through handlers
 * that call the store, whose signals lead back to render. A page change is also handled at once by
 * pageMoved, so that the history hears each step before the next render.
 */
#include "shell/root.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/settings.h"
#include "kit/divider.h"
#include "core/store.h"
#include "shell/entrance.h"
#include "shell/palette.h"
#include "shell/palette_sheet.h"
#include "kit/paths.h"
#include "shell/root_split.h"
#include "shell/sidebar.h"
#include "shell/source_sheet.h"
#include "shell/status_bar.h"
#include "shell/toolbar.h"

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

Root::Root(Store& s, QWidget* parent)
    : QWidget(parent),
      s_(s),
      live_(Settings::shared().flag(QStringLiteral("liveAdvisor"))),
      alerts_(Settings::shared().flag(QStringLiteral("advisorAlerts"))),
      lastPage_(s.page()),
      // Every announcement re-renders once at the next turn; the page hook runs at
      // once. The monitor's key is read when rendering, after a load has set both
      // the new scan id and the new report.
      changes_(s, [this] { render(); },
               {&Store::reportChanged, &Store::statusChanged, &Store::errorChanged, &Store::inspectorChanged,
                &Store::paletteOpenChanged, &Store::isPatchChanged, &Store::daysChanged, &Store::detailChanged,
                &Store::titleChanged, &Store::indexedChanged, &Store::recentChanged, &Store::candidatesChanged,
                &Store::dismissedChanged, &Store::scanIDChanged, &Store::advisorMinimumChanged,
                &Store::advisorSourceChanged}) {
  setAcceptDrops(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  main_ = new QStackedWidget(this);
  entrance_ = new Entrance(main_);
  main_->addWidget(entrance_);
  column->addWidget(main_, 1);
  column->addWidget(horizontalDivider(this));
  status_ = new StatusBar(this);
  column->addWidget(status_);

  alert_ = new QMessageBox(this);
  alert_->setWindowTitle(QStringLiteral("Vistrel"));
  alert_->setText(QString());
  alert_->setTextFormat(Qt::PlainText);
  alert_->setWindowModality(Qt::WindowModal);
  alert_->setAttribute(Qt::WA_WindowPropagation);  // the window's appearance, not the desktop's
  // One role for both keeps them in this order whatever the desktop's button layout.
  QPushButton* dismiss = alert_->addButton(tr("Dismiss"), QMessageBox::ActionRole);
  alertOpen_ = alert_->addButton(tr("Open Repository…"), QMessageBox::ActionRole);
  // Two action buttons give Qt no escape button of its own accord, and without one the Escape key
  // would do nothing.
  alert_->setEscapeButton(dismiss);
  connect(alert_, &QMessageBox::finished, this, [this] {
    // Both buttons share a role, so the clicked button itself is compared.
    const bool open = alert_->clickedButton() == alertOpen_;
    // However the alert closes, the error is gone.
    s_.setError(QString());
    // Waits one turn of the event loop, so the alert has finished closing before the store's open
    // begins.
    if (open) QTimer::singleShot(0, this, [this] { s_.open(); });
  });

  palette_ = new PaletteSheet(s_, this);
  sheet_ = new SourceSheet(this);
  sheet_->setAttribute(Qt::WA_WindowPropagation);
  // An empty title means closed to syncSheet. If it stayed set, the next render would open the
  // sheet again.
  connect(sheet_, &SourceSheet::closed, this, [this] { s_.setTitle(QString()); });

  entrance_->bind(s_);
  connect(status_, &StatusBar::cancelRequested, this, [this] {
    // The job may be null; the status is cleared either way.
    if (s_.job) s_.job->cancel();
    s_.setStatus(QString());
  });

  connect(&s_, &Store::pageChanged, this, &Root::pageMoved);
  connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
    // Two keys matter here, and both enter the monitor's key through these copies. Any other
    // setting returns without scheduling a render.
    if (key == u"liveAdvisor") live_ = Settings::shared().flag(key);
    else if (key == u"advisorAlerts") alerts_ = Settings::shared().flag(key);
    else return;
    schedule();
  });

  render();
}

Root::~Root() = default;

void Root::schedule() { changes_.schedule(); }

// The page-change hook. It exists only while a report is shown, and hears
// real changes only: assigning the shown page again records nothing.
void Root::pageMoved() {
  const qint64 now = s_.page();
  const qint64 old = lastPage_;
  // Updated before the early return, so changes made while no report is shown still leave the
  // right starting point for the next one.
  lastPage_ = now;
  if (!s_.report() || now == old) return;
  // The author filter does not outlive the contributors page, whichever way the page is left, back
  // and forward included.
  if (old == pageIndex(PageId::Contributors)) s_.setAuthorFilter(QString());
  history_.changed(static_cast<int>(old), static_cast<int>(now));
  schedule();
}

// The history is given the current page and returns the page to go to, or nothing, and then the
// page stays. The setPage call comes back through pageMoved, so history_.changed hears this move
// as well.
void Root::goBack() {
  if (const auto page = history_.goBack(s_.page())) s_.setPage(*page);
}

void Root::goForward() {
  if (const auto page = history_.goForward(s_.page())) s_.setPage(*page);
}

void Root::render() {
  // This pass covers whatever a waiting batch would have rendered, so the batch is dropped.
  changes_.cancel();
  const std::optional<Report>& report = s_.report();
  if (!report) {
    // An existing split stays behind the start page. It is used again if the next report has the
    // same root and tip.
    main_->setCurrentWidget(entrance_);
  } else {
    // A refresh that finds the same tip only hands over the new report. A new commit changes the
    // tip and so brings a new split.
    if (!split_ || split_->identity() != RootSplit::identityOf(*report)) {
      if (split_) {
        split_->hide();
        // Hidden now but deleted from the event loop, so a handler of one of its widgets that is
        // still running keeps a valid sender.
        split_->deleteLater();
      }
      split_ = new RootSplit(s_, *report, main_);
      main_->addWidget(split_);
      // Connected once for each split; doing this on every render would answer one click several
      // times.
      connectSplit();
    } else {
      split_->setReport(*report);
    }
    main_->setCurrentWidget(split_);
    split_->sidebar()->setRecent(s_.recent());
    split_->sidebar()->setBadge(PageId::ChangeAdvisor, static_cast<int>(s_.visibleCandidates().size()));
    Toolbar* toolbar = split_->toolbar();
    toolbar->setRecent(s_.recent());
    toolbar->setDays(s_.days());
    toolbar->setHistory(!history_.back().isEmpty(), !history_.forward().isEmpty());
    split_->showPage(s_.page());
    split_->showInspector(s_.inspector());
    // When Root has no enclosing window it is its own top level, and its title is left alone.
    if (QWidget* top = window(); top != this) top->setWindowTitle(lastComponent(report->Root));
  }
  status_->setState(report ? &*report : nullptr, s_.indexed(), s_.status());
  syncAlert();
  syncSheet();
  restartMonitor();
}

// Needs split_ and the store's report to be set. The connections end with the split's widgets, so
// a replaced split needs no disconnecting.
void Root::connectSplit() {
  Toolbar* toolbar = split_->toolbar();
  connect(toolbar, &Toolbar::backRequested, this, &Root::goBack);
  connect(toolbar, &Toolbar::forwardRequested, this, &Root::goForward);
  connect(toolbar, &Toolbar::openRequested, this, [this] { s_.open(); });
  connect(toolbar, &Toolbar::recentChosen, this,
          [this](const QString& path) { s_.load(path, QString(), false, false); });
  // Each action uses the report the toolbar was built with.
  const Report report = *s_.report();
  // Holding on to the root is enough, because a report with another root gets a new split and new
  // connections.
  connect(toolbar, &Toolbar::branchChosen, this,
          [this, root = report.Root](const QString& name) { s_.load(root, name, false, false); });
  connect(toolbar, &Toolbar::daysChosen, this, [this](int days) { s_.setDays(days); });
  connect(toolbar, &Toolbar::refreshRequested, this, [this] { refresh(); });
  connect(toolbar, &Toolbar::paletteRequested, this, [this] { s_.setPaletteOpen(true); });
  connect(toolbar, &Toolbar::searchRequested, this, [this] { s_.setPage(PageId::Search); });
  connect(toolbar, &Toolbar::inspectorToggled, this, [this] { s_.setInspector(!s_.inspector()); });

  Sidebar* sidebar = split_->sidebar();
  connect(sidebar, &Sidebar::pageChosen, this, [this](PageId page) { s_.setPage(page); });
  connect(sidebar, &Sidebar::recentChosen, this,
          [this](const QString& path) { s_.load(path, QString(), false, false); });
  connect(sidebar, &Sidebar::quickOpenRequested, this, [this] { s_.setPaletteOpen(true); });
  connect(sidebar, &Sidebar::settingsRequested, this, &Root::settingsRequested);
}

void Root::refresh() {
  // A copy, so the strings passed to load do not depend on the store's report while it is being
  // replaced.
  const std::optional<Report> report = s_.report();
  if (!report) return;
  // The detached label is no branch name, so an empty name goes to load; a branch such as main is
  // passed on unchanged.
  const QString branch = report->Branch == u"Detached HEAD" ? QString() : report->Branch;
  s_.load(report->Root, branch, true, false);
}

// A change in any part gives a different key. With live on, alerts off, 90 days, a minimum of 3
// and source x, the key is the upper-case scan id followed by -true-false-90-3-x.
QString Root::monitorKey() const {
  return QStringList{s_.scanID().toString(QUuid::WithoutBraces).toUpper(), flag(live_), flag(alerts_),
                     QString::number(s_.days()), QString::number(s_.advisorMinimum()), s_.advisorSource()}
      .join(QLatin1Char('-'));
}

void Root::restartMonitor() {
  const QString key = monitorKey();
  // Runs at every render; the signal is sent only when adopt reports true for this key.
  if (monitor_.adopt(key, [this] { return s_.monitor(live_, alerts_); })) emit monitorStarted(key);
}

void Root::syncAlert() {
  const QString error = s_.error();
  if (error.isEmpty()) {
    // Closing from here also runs the finished handler, which sets the already empty error once
    // more.
    if (alert_->isVisible()) alert_->done(QMessageBox::Cancel);
    return;
  }
  // A further error while the alert is up replaces its text instead of opening a second alert.
  alert_->setText(error);
  if (!alert_->isVisible()) alert_->open();
}

void Root::syncSheet() {
  const QString title = s_.title();
  if (title.isEmpty()) {
    if (sheet_->isVisible()) sheet_->done(QDialog::Rejected);
    return;
  }
  const std::optional<Report> report = s_.report();
  // Filled before opening, so the sheet does not appear with its previous content. While it is
  // open, each render refreshes it in place.
  sheet_->setContent(title, s_.detail(), s_.isPatch(), report ? report->Root : QString());
  if (!sheet_->isVisible()) sheet_->open();
}

void Root::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is let in here; whether it is a local file is settled at the drop, where a web link is
  // ignored.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only the first item counts; nothing checks that it is a working tree, the
// engine's refusal arrives as a load error.
void Root::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) {
    event->ignore();
    return;
  }
  s_.load(urls.first().toLocalFile(), QString(), false, false);
  event->acceptProposedAction();
}
