#pragma once
// The time machine's rules, apart from its widgets: which commit a position
// shows, how the transport buttons, playback and the date picker move the
// position, the commit menu, what a snapshot removed, how long a snapshot
// change animates and which cached snapshots stay. Pure; positions are raw
// Store.step values (a step past the end shows the tip).

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "core/index.h"
#include "core/records.h"

namespace machine {

// The modes of the page, in picker order.
enum Mode { Source = 0, DiffToTip = 1, Map = 2 };

// The commit id at a position: the timeline entry min(count − 1, step); "" for an empty timeline.
QString hashAt(const Report& r, qint64 step);
// The commit of an id: from the index's lookup, else the report's commit of
// that hash, else the report's first commit; none without commits.
std::optional<Commit> commitOf(const Report& r, const Index* index, const QString& hash);

enum class Transport { First, Back, PlayPause, Forward, Last };

struct Motion {
  qint64 step = 0;
  bool playing = false;
};

// What a transport button makes of the position and playback. Play at the tip
// starts again from 0; pausing never moves.
Motion transport(Transport button, Motion now, qint64 count);

// One playback interval in milliseconds: 1000 / speed.
int interval(int speed);
// What a playback interval does: the next position once the current one is
// displayed, or the end of playback at the tip.
Motion playbackTick(Motion now, qint64 count, bool displayed);

// The position a picked calendar day moves to, in local time: none when the
// day is that of the displayed commit; else the last position whose commit
// (from the lookup only) is dated before the next day begins, or 0.
std::optional<qint64> stepForDay(const QDate& day, const std::optional<Commit>& shown, const Report& r,
                                 const Index& index);

struct MenuItem {
  QString label;  // "1a2b3c4d Message"; "1a2b3c4d " for an id the lookup lacks
  QString hash;
};
// The last 100 timeline ids, newest first.
QList<MenuItem> commitMenu(const Report& r, const Index& index);

// The changes of `commit`, in order, whose paths the snapshot lacks.
QList<Change> removedFrom(const std::optional<Commit>& commit, const QList<File>& files);

// The first change of `commit` to each path.
QHash<QString, Change> changesByPath(const std::optional<Commit>& commit);

struct AnimationInputs {
  bool reduceMotion = false;
  int mode = Map;
  bool firstLoad = true;
  qsizetype before = 0;  // files shown until now
  qsizetype after = 0;   // files of the new snapshot
  bool playing = false;
  int speed = 1;
};
// Seconds a snapshot change animates; 0 for none.
double animationSeconds(const AnimationInputs& in);

// The largest snapshot that is kept and followed by a prefetch.
inline constexpr qsizetype kCachedFiles = 15000;

// The cache after a displayed load: the entries within one position of
// `step` (an id without a position never stays), then `hash` with `files`.
QHash<QString, QList<File>> pruned(QHash<QString, QList<File>> nearby, const Index& index, qint64 step,
                                   const QString& hash, const QList<File>& files);
// The id to fetch ahead of `step`: the next position when it exists, is not
// the tip and is not cached; "" otherwise.
QString prefetchFor(const Report& r, qint64 step, const QHash<QString, QList<File>>& nearby);

// "+3 −1" for a change's lines.
QString markText(const Change& change);

}  // namespace machine
