#include "core/store.h"

#include "core/crew.h"
#include "core/period.h"
#include "core/runner.h"
#include "core/settings.h"
#include "core/text_order.h"
#include "core/thread_pools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace {

constexpr qsizetype kRecentLimit = 6;

// The event that writes the recent list, queued behind what is already
// posted (the window's repaints come at low priority).
const QEvent::Type kSaveRecent = QEvent::Type(QEvent::registerEventType());

// The demo's folder as the engine printed it, without its line breaks.
QString withoutLineBreaks(QString text) {
  while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  while (text.startsWith(u'\n') || text.startsWith(u'\r')) text.remove(0, 1);
  return text;
}

}  // namespace

struct Store::Loaded {
  QString root;
  Report report;
  std::shared_ptr<const Index> index;
};

Store::Store(QObject* parent) : QObject(parent) {
  // Engine runs only wait on a process, so many may share the pool at once.
  pool_.setMaxThreadCount(32);
  inspector_ = Settings::shared().flag(QStringLiteral("showInspector"));
  recent_ = Settings::shared().list(QStringLiteral("recent"));
}

Store::~Store() {
  for (const Task& loop : loops_) loop.cancel();
  if (recentUnsaved_) Settings::shared().set(QStringLiteral("recent"), recent_);
}

void Store::saveRecentSoon() {
  if (recentUnsaved_) return;
  recentUnsaved_ = true;
  QCoreApplication::postEvent(this, new QEvent(kSaveRecent), Qt::LowEventPriority - 1);
}

bool Store::event(QEvent* event) {
  if (event->type() != kSaveRecent) return QObject::event(event);
  if (recentUnsaved_) Settings::shared().set(QStringLiteral("recent"), recent_);
  recentUnsaved_ = false;
  return true;
}

#define STORE_SETTER(Name, Type, member, signal) \
  void Store::Name(Type value) {                 \
    member = value;                              \
    emit signal();                               \
  }

STORE_SETTER(setReport, const std::optional<Report>&, report_, reportChanged)
STORE_SETTER(setIndex, const std::shared_ptr<const Index>&, index_, indexChanged)
STORE_SETTER(setPage, qint64, page_, pageChanged)
STORE_SETTER(setPath, const QString&, path_, pathChanged)
STORE_SETTER(setStatus, const QString&, status_, statusChanged)
STORE_SETTER(setError, const QString&, error_, errorChanged)
STORE_SETTER(setPaletteOpen, bool, paletteOpen_, paletteOpenChanged)
STORE_SETTER(setAuthorFilter, const QString&, authorFilter_, authorFilterChanged)
STORE_SETTER(setIsPatch, bool, isPatch_, isPatchChanged)
STORE_SETTER(setDays, qint64, days_, daysChanged)
STORE_SETTER(setStep, qint64, step_, stepChanged)
STORE_SETTER(setQuery, const QString&, query_, queryChanged)
STORE_SETTER(setDetail, const QString&, detail_, detailChanged)
STORE_SETTER(setTitle, const QString&, title_, titleChanged)
STORE_SETTER(setIndexed, const QDateTime&, indexed_, indexedChanged)
STORE_SETTER(setMinimum, qint64, minimum_, minimumChanged)
STORE_SETTER(setMaximum, qint64, maximum_, maximumChanged)
STORE_SETTER(setSkipRoot, bool, skipRoot_, skipRootChanged)
STORE_SETTER(setRecent, const QStringList&, recent_, recentChanged)
STORE_SETTER(setDirty, const QStringList&, dirty_, dirtyChanged)
STORE_SETTER(setCandidates, const QList<Suggestion>&, candidates_, candidatesChanged)
STORE_SETTER(setScanFailure, const QString&, scanFailure_, scanFailureChanged)
STORE_SETTER(setScanDate, const QDateTime&, scanDate_, scanDateChanged)
STORE_SETTER(setScanID, const QUuid&, scanID_, scanIDChanged)
STORE_SETTER(setDismissed, const Marks&, dismissed_, dismissedChanged)
STORE_SETTER(setAdvisorMinimum, qint64, advisorMinimum_, advisorMinimumChanged)
STORE_SETTER(setAdvisorSource, const QString&, advisorSource_, advisorSourceChanged)

#undef STORE_SETTER

void Store::setInspector(bool value) {
  inspector_ = value;
  emit inspectorChanged();
  Settings::shared().set(QStringLiteral("showInspector"), value);
}

QDateTime Store::cutoff() const {
  if (days_ == 0) return distantPast();
  return QDate::currentDate().addDays(1 - days_).startOfDay();
}

QList<Suggestion> Store::visibleCandidates() const {
  QList<Suggestion> visible;
  for (const Suggestion& suggestion : candidates_)
    if (!dismissed_.contains(suggestion.id)) visible.append(suggestion);
  return visible;
}

void Store::load(const QString& path, const QString& branch, bool refresh, bool automatic) {
  previews_.cancel();
  preview.reset();
  generation = QUuid::createUuid();
  const QUuid mine = generation;
  setStatus(QStringLiteral("Opening repository…"));
  // Made while the engine runs, so the decode after it need not make them.
  prepareComputeThreads();
  Crew::prepare();

  // Progress comes from the worker; the store may be gone by the time it arrives.
  const auto progress = [self = QPointer<Store>(this), mine](const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [self, mine, text] {
          if (self && self->generation == mine && !self->status_.isEmpty()) self->setStatus(text);
        },
        Qt::QueuedConnection);
  };
  loads_.start(
      mine.toString(), Pool::Engine,
      [path, branch, refresh, progress](const Task& task) {
        return attempt([&] {
          const QString root =
              path.isEmpty() ? withoutLineBreaks(QString::fromUtf8(run({"demo"}, task))) : path;
          const QString command = refresh ? QStringLiteral("index") : QStringLiteral("overview");
          Fetched fetched = fetchHeld({command, root, branch}, task, progress);
          // Built whatever happens to the load; the result is simply dropped.
          auto index = std::make_shared<const Index>(fetched.report);
          // Freeing the answer slows the index's own allocations down by a
          // third, so it waits for the index, and then goes to a worker.
          releaseAside(std::move(fetched.held));
          return Loaded{root, std::move(fetched.report), std::move(index)};
        });
      },
      [this, branch, refresh, automatic](const Outcome<Loaded>& outcome) {
        const Task task = *loads_.task();
        if (outcome.ok()) {
          applyLoad(outcome.value(), branch, refresh, automatic);
        } else if (automatic) {
          // A failing reload by the watch loop is shown where the advisor
          // reports, not raised again on every pass.
          failedReload_ = reloadingFor_;
          failedReloadText_ = outcome.error().description;
          setScanFailure(failedReloadText_);
        } else {
          setError(outcome.error().description);
        }
        if (!task.isCancelled()) setStatus(QString());
      });
  job = loads_.task();
}

void Store::applyLoad(const Loaded& loaded, const QString& branch, bool refresh, bool automatic) {
  // Freeing a long history's records takes tens of milliseconds, so the
  // store's last references to the previous ones go on a worker.
  struct Previous {
    std::optional<Report> report;
    std::shared_ptr<const Index> index;
  };
  auto previous = std::make_shared<Previous>(Previous{report_, index_});
  followsHead = branch.isEmpty() ? true : (refresh ? followsHead : false);
  failedReload_.reset();
  setDirty({});
  setCandidates({});
  setScanDate({});
  setScanFailure(QString());
  setDismissed({});
  setAdvisorSource(QString());
  setScanID(QUuid::createUuid());
  setIndex(loaded.index);
  graphCache.reset();
  setReport(loaded.report);
  setStep(loaded.report.Timeline.isEmpty() ? 0 : loaded.report.Timeline.size() - 1);
  if (!automatic) setPage(PageId::Overview);
  setAuthorFilter(QString());
  if (!automatic) setPath(QString());
  setQuery(QString());
  setIndexed(QDateTime::currentDateTime());

  QStringList recent{loaded.root};
  const QString key = composed(loaded.root);
  for (const QString& entry : recent_) {
    if (recent.size() == kRecentLimit) break;
    if (composed(entry) != key) recent.append(entry);
  }
  setRecent(recent);
  // Writing the settings file takes milliseconds the report need not wait for.
  saveRecentSoon();
  releaseAside(std::move(previous));
}

void Store::drain() {
  // Applying a result may start more work (the watch loop's scan).
  const auto running = [this] {
    return pool_.activeThreadCount() > 0 || threadPool(Pool::Engine).activeThreadCount() > 0 ||
           threadPool(Pool::Compute).activeThreadCount() > 0;
  };
  do {
    pool_.waitForDone();
    threadPool(Pool::Engine).waitForDone();
    threadPool(Pool::Compute).waitForDone();
    // Tracked results arrive through the application object.
    QCoreApplication::sendPostedEvents();
  } while (running());
}

void Store::open() {
  if (!chooseFolder) return;
  const QString folder = chooseFolder();
  if (!folder.isEmpty()) load(folder);
}

void Store::show(const QString& title, const QStringList& arguments) {
  const QString command = arguments.isEmpty() ? QString() : arguments.first();
  setIsPatch(command == u"diff" || command == u"show");
  setTitle(title.isEmpty() ? QStringLiteral("Commit") : title);
  setDetail(QStringLiteral("Loading…"));
  // Every request supersedes the one before, even for the same text.
  previews_.start(
      QUuid::createUuid().toString(), Pool::Engine,
      [arguments](const Task& task) { return attempt([&] { return fetch(arguments, task).Text; }); },
      [this](const Outcome<QString>& outcome) {
        if (!outcome.ok()) {
          setDetail(outcome.error().description);
          return;
        }
        const QString& text = outcome.value();
        setDetail(text.isEmpty() ? QStringLiteral("No changes or empty file") : text);
      });
  preview = previews_.task();
}

void Store::select(const QString& path) {
  setPath(path);
  setInspector(true);
}

void Store::travel(const QString& hash) {
  if (!index_) return;
  const auto found = index_->position.constFind(hash);
  if (found == index_->position.constEnd()) return;
  setStep(*found);
  setPage(PageId::TimeMachine);
}

void Store::graph(const Report& report, JobTracker& jobs, std::function<void(const Outcome<ModuleGraph>&)> done) {
  if (graphCache && report_ && report_->Tip == report.Tip) {
    done(*graphCache);
    return;
  }
  const QStringList arguments{QStringLiteral("dependencies"), report.Root, report.Tip};
  // The store outlives every page that asks, so the answer may fill its cache.
  jobs.start(
      generation.toString() + report.Tip, Pool::Engine,
      [arguments](const Task& task) { return attempt([&] { return fetch(arguments, task); }); },
      [this, tip = report.Tip, done = std::move(done)](const Outcome<Report>& outcome) {
        if (!outcome.ok()) return done(outcome.error());
        const Report& answer = outcome.value();
        if (!answer.Graph || !report_ || report_->Tip != tip) return done(Error::cancellation());
        graphCache = answer.Graph;
        done(*graphCache);
      });
}
