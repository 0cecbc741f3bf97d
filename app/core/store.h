#pragma once
// Store: the application's one state object, on the main thread. Every
// published property has a getter, a setter that always emits its change
// signal (also for an equal value) and a Q_PROPERTY with NOTIFY; the plain
// fields announce nothing. Loads and detail requests run on the named pools,
// each kind on its own job tracker, so only the newest load (`job`) and the
// newest detail request (`preview`) can still change the store; the watch
// loop runs on the store's own pool. Results are applied on the main thread
// only while their task is not cancelled.

#include "core/advisor.h"
#include "core/index.h"
#include "core/job_tracker.h"
#include "core/notifier.h"
#include "core/outcome.h"
#include "core/pages.h"
#include "core/records.h"
#include "core/task.h"

#include <QDateTime>
#include <QMetaObject>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Store : public QObject {
  Q_OBJECT
  Q_PROPERTY(std::optional<Report> report READ report WRITE setReport NOTIFY reportChanged)
  Q_PROPERTY(std::shared_ptr<const Index> index READ index WRITE setIndex NOTIFY indexChanged)
  Q_PROPERTY(qint64 page READ page WRITE setPage NOTIFY pageChanged)
  Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
  Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
  Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
  Q_PROPERTY(bool inspector READ inspector WRITE setInspector NOTIFY inspectorChanged)
  Q_PROPERTY(bool paletteOpen READ paletteOpen WRITE setPaletteOpen NOTIFY paletteOpenChanged)
  Q_PROPERTY(QString authorFilter READ authorFilter WRITE setAuthorFilter NOTIFY authorFilterChanged)
  Q_PROPERTY(bool isPatch READ isPatch WRITE setIsPatch NOTIFY isPatchChanged)
  Q_PROPERTY(qint64 days READ days WRITE setDays NOTIFY daysChanged)
  Q_PROPERTY(qint64 step READ step WRITE setStep NOTIFY stepChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(QString detail READ detail WRITE setDetail NOTIFY detailChanged)
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  Q_PROPERTY(QDateTime indexed READ indexed WRITE setIndexed NOTIFY indexedChanged)
  Q_PROPERTY(qint64 minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
  Q_PROPERTY(qint64 maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
  Q_PROPERTY(bool skipRoot READ skipRoot WRITE setSkipRoot NOTIFY skipRootChanged)
  Q_PROPERTY(QStringList recent READ recent WRITE setRecent NOTIFY recentChanged)
  Q_PROPERTY(QStringList dirty READ dirty WRITE setDirty NOTIFY dirtyChanged)
  Q_PROPERTY(QList<Suggestion> candidates READ candidates WRITE setCandidates NOTIFY candidatesChanged)
  Q_PROPERTY(QString scanFailure READ scanFailure WRITE setScanFailure NOTIFY scanFailureChanged)
  Q_PROPERTY(QDateTime scanDate READ scanDate WRITE setScanDate NOTIFY scanDateChanged)
  Q_PROPERTY(QUuid scanID READ scanID WRITE setScanID NOTIFY scanIDChanged)
  Q_PROPERTY(Marks dismissed READ dismissed WRITE setDismissed NOTIFY dismissedChanged)
  Q_PROPERTY(qint64 advisorMinimum READ advisorMinimum WRITE setAdvisorMinimum NOTIFY advisorMinimumChanged)
  Q_PROPERTY(QString advisorSource READ advisorSource WRITE setAdvisorSource NOTIFY advisorSourceChanged)

 public:
  using Marks = QMap<QString, QString>;  // suggestion id → "Reviewed" or "Ignored"

  explicit Store(QObject* parent = nullptr);
  ~Store() override;

  // Published properties.
  const std::optional<Report>& report() const { return report_; }
  const std::shared_ptr<const Index>& index() const { return index_; }
  qint64 page() const { return page_; }
  const QString& path() const { return path_; }
  const QString& status() const { return status_; }
  const QString& error() const { return error_; }
  bool inspector() const { return inspector_; }
  bool paletteOpen() const { return paletteOpen_; }
  const QString& authorFilter() const { return authorFilter_; }
  bool isPatch() const { return isPatch_; }
  qint64 days() const { return days_; }
  qint64 step() const { return step_; }
  const QString& query() const { return query_; }
  const QString& detail() const { return detail_; }
  const QString& title() const { return title_; }
  const QDateTime& indexed() const { return indexed_; }
  qint64 minimum() const { return minimum_; }
  qint64 maximum() const { return maximum_; }
  bool skipRoot() const { return skipRoot_; }
  const QStringList& recent() const { return recent_; }
  const QStringList& dirty() const { return dirty_; }
  const QList<Suggestion>& candidates() const { return candidates_; }
  const QString& scanFailure() const { return scanFailure_; }
  // Invalid while there is no advisor result.
  const QDateTime& scanDate() const { return scanDate_; }
  const QUuid& scanID() const { return scanID_; }
  const Marks& dismissed() const { return dismissed_; }
  qint64 advisorMinimum() const { return advisorMinimum_; }
  const QString& advisorSource() const { return advisorSource_; }

  void setReport(const std::optional<Report>& value);
  void setIndex(const std::shared_ptr<const Index>& value);
  void setPage(qint64 value);
  void setPage(PageId id) { setPage(pageIndex(id)); }
  void setPath(const QString& value);
  void setStatus(const QString& value);
  void setError(const QString& value);
  // Also stores the value under "showInspector".
  void setInspector(bool value);
  void setPaletteOpen(bool value);
  void setAuthorFilter(const QString& value);
  void setIsPatch(bool value);
  void setDays(qint64 value);
  void setStep(qint64 value);
  void setQuery(const QString& value);
  void setDetail(const QString& value);
  void setTitle(const QString& value);
  void setIndexed(const QDateTime& value);
  void setMinimum(qint64 value);
  void setMaximum(qint64 value);
  void setSkipRoot(bool value);
  void setRecent(const QStringList& value);
  void setDirty(const QStringList& value);
  void setCandidates(const QList<Suggestion>& value);
  void setScanFailure(const QString& value);
  void setScanDate(const QDateTime& value);
  void setScanID(const QUuid& value);
  void setDismissed(const Marks& value);
  void setAdvisorMinimum(qint64 value);
  void setAdvisorSource(const QString& value);

  // Plain fields: read and written directly by the code that owns them.
  bool ownerMap = false;    // one-shot: the code map colours by owner
  QString blameRevision;    // commit for the blame page, "" for the tip
  std::optional<ModuleGraph> graphCache;  // the import graph of the report's tip
  bool exportOpen = false;  // the movie export sheet is shown
  bool followsHead = true;  // the report follows the checked-out HEAD
  QUuid generation = QUuid::createUuid();  // the newest load
  std::optional<Task> job;      // the newest load
  std::optional<Task> preview;  // the newest detail request

  // Seams for the shell and for tests.
  std::function<QString()> chooseFolder;  // "" when the user cancels
  std::shared_ptr<Notifier> notifier = std::make_shared<DesktopNotifier>();
  std::chrono::milliseconds watchInterval{5000};

  // The start of the selected period: the distant past for 0 days, else
  // local midnight `days` − 1 days before today.
  QDateTime cutoff() const;
  // The candidates whose id is not dismissed, in their order.
  QList<Suggestion> visibleCandidates() const;

  // Loads a repository ("" for the demo); returns at once.
  void load(const QString& path, const QString& branch = {}, bool refresh = false,
            bool automatic = false);
  // Asks `chooseFolder` for a folder and loads it.
  void open();
  // Runs one engine request for the detail sheet.
  void show(const QString& title, const QStringList& arguments);
  void select(const QString& path);
  void travel(const QString& hash);
  // The import graph of `report`'s tip, from the cache when it holds that
  // tip, else run on `jobs` (the caller's tracker, keyed by the load and the
  // tip: asking again while it runs or after it answered starts nothing). `done`
  // gets the graph or the error; a missing graph or a report replaced
  // meanwhile come as cancellation, to be dropped silently. A job the caller
  // cancels or supersedes calls nothing.
  void graph(const Report& report, JobTracker& jobs, std::function<void(const Outcome<ModuleGraph>&)> done);
  // The change watch loop; runs until the returned task is cancelled, or
  // after one pass when `repeat` is false. Nothing runs without a report.
  Task monitor(bool repeat, bool alerts);

  // Waits for the work on the store's pool and the named pools and applies
  // what it handed back; for tests and shutdown.
  void drain();

 signals:
  void reportChanged();
  void indexChanged();
  void pageChanged();
  void pathChanged();
  void statusChanged();
  void errorChanged();
  void inspectorChanged();
  void paletteOpenChanged();
  void authorFilterChanged();
  void isPatchChanged();
  void daysChanged();
  void stepChanged();
  void queryChanged();
  void detailChanged();
  void titleChanged();
  void indexedChanged();
  void minimumChanged();
  void maximumChanged();
  void skipRootChanged();
  void recentChanged();
  void dirtyChanged();
  void candidatesChanged();
  void scanFailureChanged();
  void scanDateChanged();
  void scanIDChanged();
  void dismissedChanged();
  void advisorMinimumChanged();
  void advisorSourceChanged();

 private:
  struct Watch;
  struct Loaded;

  // Runs `work` on the store's pool and `done` with its value on the main thread.
  template <class Work, class Done>
  void inBackground(Work work, Done done);

  void applyLoad(const Loaded& loaded, const QString& branch, bool refresh, bool automatic);
  // Writes `recent` to the settings once the events already queued, the
  // window's repaints among them, are handled (or when the store goes).
  void saveRecentSoon();
  bool event(QEvent* event) override;
  void pass(const std::shared_ptr<Watch>& watch);
  void scanned(const std::shared_ptr<Watch>& watch, const Report& answer);
  void suggested(const std::shared_ptr<Watch>& watch, const QStringList& rows,
                 const QString& source, const QList<Suggestion>& result);
  void finishPass(const std::shared_ptr<Watch>& watch, const QStringList& rows);
  void next(const std::shared_ptr<Watch>& watch);

  std::optional<Report> report_;
  std::shared_ptr<const Index> index_;
  qint64 page_ = 0;
  QString path_;
  QString status_;
  QString error_;
  bool inspector_ = true;
  bool paletteOpen_ = false;
  QString authorFilter_;
  bool isPatch_ = false;
  qint64 days_ = 0;
  qint64 step_ = 0;
  QString query_;
  QString detail_;
  QString title_;
  QDateTime indexed_ = QDateTime::currentDateTime();
  qint64 minimum_ = 3;
  qint64 maximum_ = 50;
  bool skipRoot_ = false;
  QStringList recent_;
  bool recentUnsaved_ = false;
  QStringList dirty_;
  QList<Suggestion> candidates_;
  QString scanFailure_;
  QDateTime scanDate_;
  QUuid scanID_ = QUuid::createUuid();
  Marks dismissed_;
  qint64 advisorMinimum_ = 3;
  QString advisorSource_;

  // HEAD as the watch loop saw it when it started the automatic reload, and
  // the one whose reload failed: no new reload until HEAD moves on from it.
  std::optional<std::pair<QString, QString>> reloadingFor_;
  std::optional<std::pair<QString, QString>> failedReload_;
  QString failedReloadText_;

  QList<Task> loops_;  // watch loops, cancelled with the store
  JobTracker loads_{this};
  JobTracker previews_{this};
  QThreadPool pool_;   // last member: waits for running work before the rest goes
};

template <class Work, class Done>
inline void Store::inBackground(Work work, Done done) {
  pool_.start([this, work = std::move(work), done = std::move(done)]() mutable {
    auto value = work();
    QMetaObject::invokeMethod(
        this, [done = std::move(done), value = std::move(value)]() mutable { done(value); },
        Qt::QueuedConnection);
  });
}
