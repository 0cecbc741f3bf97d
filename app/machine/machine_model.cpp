/*
 * Holds the time machine's rules as free functions without widgets or stored state: stepping and
 * playback, lookups from positions to commits, the date search, the animation length and the
 * choice of snapshots to cache. Machine passes in its current values and applies what comes back.
 * Positions are indexes into Report::Timeline, and the searches here treat its end as the newest
 * entry.
 */
#include "machine/machine_model.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace machine {

QString hashAt(const Report& r, qint64 step) {
  if (r.Timeline.isEmpty()) return {};
  // A step outside the timeline gives the nearest end: with 10 entries, step 12 reads entry 9.
  return r.Timeline.at(std::clamp<qint64>(step, 0, r.Timeline.size() - 1));
}

std::optional<Commit> commitOf(const Report& r, const Index* index, const QString& hash) {
  if (index) {
    if (const auto hit = index->lookup.constFind(hash); hit != index->lookup.constEnd() && *hit) return **hit;
  }
  for (const Commit& commit : r.Commits)
    if (commit.Hash == hash) return commit;
  if (r.Commits.isEmpty()) return std::nullopt;
  // An unknown id yields the report's first commit, so a value returned here does not prove that
  // the id was found.
  return r.Commits.first();
}

Motion transport(Transport button, Motion now, qint64 count) {
  const qint64 last = std::max<qint64>(count - 1, 0);
  switch (button) {
    case Transport::First: return {0, false};
    case Transport::Back: return {std::max<qint64>(now.step - 1, 0), false};
    case Transport::Forward: return {std::min(now.step + 1, last), false};
    case Transport::Last: return {last, false};
    case Transport::PlayPause:
      if (now.playing) return {now.step, false};
      // Play at the end starts over: with 10 entries, step 9 becomes 0, while step 4 stays 4.
      return {now.step + 1 == count ? 0 : now.step, true};
  }
  return now;
}

int interval(int speed) { return 1000 / std::max(speed, 1); }

Motion playbackTick(Motion now, qint64 count, bool displayed) {
  // Returns the state unchanged, still playing, so the next tick can try again.
  if (!now.playing || !displayed) return now;
  if (now.step + 1 < count) return {now.step + 1, true};
  return {now.step, false};
}

std::optional<qint64> stepForDay(const QDate& day, const std::optional<Commit>& shown, const Report& r,
                                 const Index& index) {
  if (shown && shown->day().toLocalTime().date() == day) return std::nullopt;
  // The limit is the start of the next local day, so a commit at 23:30 on the chosen day still
  // counts. The search runs from the end and takes the first match.
  const qint64 end = day.addDays(1).startOfDay().toSecsSinceEpoch();
  for (qsizetype i = r.Timeline.size() - 1; i >= 0; --i) {
    const auto hit = index.lookup.constFind(r.Timeline.at(i));
    if (hit != index.lookup.constEnd() && *hit && (*hit)->Date < end) return i;
  }
  return 0;
}

QList<MenuItem> commitMenu(const Report& r, const Index& index) {
  QList<MenuItem> items;
  // At most 100 entries, newest first: a timeline of 250 gives positions 249 down to 150.
  const qsizetype first = std::max<qsizetype>(r.Timeline.size() - 100, 0);
  for (qsizetype i = r.Timeline.size() - 1; i >= first; --i) {
    const QString& hash = r.Timeline.at(i);
    const auto hit = index.lookup.constFind(hash);
    const QString message = hit != index.lookup.constEnd() && *hit ? (*hit)->Message : QString();
    items << MenuItem{hash.left(8) + u' ' + message, hash};
  }
  return items;
}

QList<Change> removedFrom(const std::optional<Commit>& commit, const QList<File>& files) {
  if (!commit) return {};
  // The set keeps the test for each change quick even when the snapshot has thousands of files.
  QSet<QString> present;
  present.reserve(files.size());
  for (const File& file : files) present.insert(file.Path);
  QList<Change> removed;
  for (const Change& change : commit->Changes)
    if (!present.contains(change.Path)) removed << change;
  return removed;
}

QHash<QString, Change> changesByPath(const std::optional<Commit>& commit) {
  QHash<QString, Change> byPath;
  if (!commit) return byPath;
  for (const Change& change : commit->Changes)
    if (!byPath.contains(change.Path)) byPath.insert(change.Path, change);
  return byPath;
}

double animationSeconds(const AnimationInputs& in) {
  if (in.reduceMotion || in.mode != Map || in.firstLoad || std::max(in.before, in.after) > 499) return 0;
  if (!in.playing) return 0.38;
  // Stays shorter than the playback interval: speed 1 gives 0.45 s of 1 s, speed 2 gives 0.4 of
  // 0.5, speed 10 gives 0.08 of 0.1.
  return std::min(0.8 / std::max(in.speed, 1), 0.45);
}

QHash<QString, QList<File>> pruned(QHash<QString, QList<File>> nearby, const Index& index, qint64 step,
                                   const QString& hash, const QList<File>& files) {
  for (auto entry = nearby.begin(); entry != nearby.end();) {
    // Unknown ids get -10, which is too far from any valid step to be kept. At step 7, positions
    // 6, 7 and 8 stay.
    const qint64 position = index.position.value(entry.key(), -10);
    if (std::llabs(position - step) < 2)
      ++entry;
    else
      entry = nearby.erase(entry);
  }
  nearby.insert(hash, files);
  return nearby;
}

QString prefetchFor(const Report& r, qint64 step, const QHash<QString, QList<File>>& nearby) {
  const qint64 count = r.Timeline.size();
  // The last entry is not fetched ahead: with 10 entries, step 7 prefetches 8, but step 8 gives
  // nothing.
  if (step < 0 || step + 1 >= count - 1) return {};
  const QString& next = r.Timeline.at(step + 1);
  return nearby.contains(next) ? QString() : next;
}

QString markText(const Change& change) {
  return QStringLiteral("+%1 \u2212%2").arg(change.Add).arg(change.Del);
}

}  // namespace machine
