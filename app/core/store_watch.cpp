// The change watch loop of Store: one engine `watch` per pass, then a scan of
// the changed paths, an automatic reload, or the reason it cannot scan.
#include "core/store.h"

#include "core/runner.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

const QString kFollowing = QStringLiteral("HEAD changed. Waiting for the index to refresh.");
const QString kElsewhere =
    QStringLiteral("Viewing a different revision. Open the checked-out branch to scan.");

QSet<QString> changedPaths(const QStringList& rows) {
  QSet<QString> paths;
  // Drops the three characters before the path, so " M src/a.cpp" gives "src/a.cpp". A shorter row
  // adds an empty path, which still makes the set non-empty.
  for (const QString& row : rows) paths.insert(row.size() > 3 ? row.mid(3) : QString());
  return paths;
}

}  // namespace

// State of one loop, kept alive by the callbacks of its pending pass. The snapshot is a copy of
// the report at the start and stays the same, so following a newer report takes another `monitor`
// call.
struct Store::Watch {
  Report snapshot;
  bool repeat = false;
  bool alerts = false;
  Task task;
  std::optional<QStringList> remembered;  // rows of the last scanning pass
};

Task Store::monitor(bool repeat, bool alerts) {
  const Task task;
  if (!report_) return task;
  loops_.removeIf([](const Task& loop) { return loop.isCancelled(); });
  loops_.append(task);
  pass(std::make_shared<Watch>(Watch{*report_, repeat, alerts, task, std::nullopt}));
  return task;
}

void Store::pass(const std::shared_ptr<Watch>& watch) {
  const QStringList arguments{QStringLiteral("watch"), watch->snapshot.Root, watch->snapshot.Tip};
  // The worker gets copies of the arguments and the task, and leaves the store's members to the
  // callback on the main thread.
  const Task task = watch->task;
  inBackground([arguments, task] { return attempt([&] { return fetch(arguments, task); }); },
               [this, watch](const Outcome<Report>& outcome) {
                 if (watch->task.isCancelled()) return;
                 if (outcome.ok()) return scanned(watch, outcome.value());
                 const QString text = outcome.error().description;
                 // The setters emit even for equal values, so these tests keep a failure that
                 // repeats on each pass from signalling again.
                 if (scanFailure_ != text) setScanFailure(text);
                 if (!candidates_.isEmpty()) setCandidates({});
                 // Forgetting the rows makes the next successful pass scan again, even when they
                 // have not changed.
                 watch->remembered.reset();
                 next(watch);
               });
}

void Store::scanned(const std::shared_ptr<Watch>& watch, const Report& answer) {
  const Report& snapshot = watch->snapshot;
  // The branch counts only while following HEAD; otherwise an equal tip is enough.
  const bool same =
      answer.Tip == snapshot.Tip && (!followsHead || answer.Branch == snapshot.Branch);
  if (!same) {
    const std::pair<QString, QString> head{answer.Tip, answer.Branch};
    const bool failedHere = failedReload_ && *failedReload_ == head;
    // Reloads only while no status, detail title, palette or export sheet is present; otherwise a
    // repeating loop tries again on its next pass.
    if (followsHead && !failedHere && status_.isEmpty() && title_.isEmpty() && !paletteOpen_ &&
        !exportOpen) {
      reloadingFor_ = head;
      load(snapshot.Root, QString(), false, true);
      if (!watch->repeat) return;
    }
    setScanFailure(failedHere ? failedReloadText_ : followsHead ? kFollowing : kElsewhere);
    setCandidates({});
    watch->remembered.reset();
    return next(watch);
  }

  const QStringList rows = answer.Working.value_or(QStringList());
  if (watch->remembered && *watch->remembered == rows) return finishPass(watch, rows);

  const QSet<QString> changed = changedPaths(rows);
  const QString source = changed.contains(advisorSource_) ? advisorSource_ : QString();
  if (changed.isEmpty()) return suggested(watch, rows, source, {});
  // The threshold and cutoff are read here, on the main thread, and travel to the worker as
  // copies.
  inBackground(
      [snapshot, changed, source, minimum = advisorMinimum_, cutoff = cutoff()] {
        return suggestions(snapshot, changed, source, minimum, 50, cutoff);
      },
      [this, watch, rows, source](const QList<Suggestion>& result) {
        if (watch->task.isCancelled()) return;
        suggested(watch, rows, source, result);
      });
}

void Store::suggested(const std::shared_ptr<Watch>& watch, const QStringList& rows,
                      const QString& source, const QList<Suggestion>& result) {
  // Collected before `setCandidates` replaces the list that the new result is compared with.
  QSet<QString> previous;
  for (const Suggestion& suggestion : candidates_) previous.insert(suggestion.id);
  // Dismissals last only while the rows stay the same, so this comparison must come before
  // `setDirty`.
  if (rows != dirty_) setDismissed({});
  setDirty(rows);
  setCandidates(result);
  if (advisorSource_ != source) setAdvisorSource(source);

  // With previous ids a and b, a result of b alone is not fresh, but b and c is.
  const bool fresh = previous.isEmpty() ||
                     std::any_of(result.begin(), result.end(),
                                 [&](const Suggestion& s) { return !previous.contains(s.id); });
  if (watch->alerts && watch->remembered && !result.isEmpty() && fresh && notifier) {
    const QString body = QStringLiteral("Review %1 related files.").arg(result.size());
    // The pass ends in the notifier's callback, so the next one is not scheduled before that runs.
    notifier->post(QStringLiteral("review"), QStringLiteral("Vistrel · Change Advisor"), body,
                   [self = QPointer<Store>(this), watch, rows] {
                     if (self) self->finishPass(watch, rows);
                   });
    return;
  }
  finishPass(watch, rows);
}

void Store::finishPass(const std::shared_ptr<Watch>& watch, const QStringList& rows) {
  // Tests the old failure before it is cleared below, so a recovery also renews the date.
  if (!scanDate_.isValid() || !scanFailure_.isEmpty() || page_ == pageIndex(PageId::ChangeAdvisor))
    setScanDate(QDateTime::currentDateTime());
  if (!scanFailure_.isEmpty()) setScanFailure(QString());
  watch->remembered = rows;
  next(watch);
}

void Store::next(const std::shared_ptr<Watch>& watch) {
  if (!watch->repeat) return;
  // Counting from the end of a pass keeps passes of one loop from overlapping.
  QTimer::singleShot(watchInterval, this, [this, watch] {
    if (!watch->task.isCancelled()) pass(watch);
  });
}
