#include "index.h"

#include "day.h"
#include "text_order.h"

#include <algorithm>
#include <vector>

namespace {

void rankLanguages(Index& index, const QHash<QString, qint64>& counts) {
  std::vector<LanguageCount> list;
  list.reserve(counts.size());
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    list.push_back({it.key(), it.value()});
  std::sort(list.begin(), list.end(), [](const LanguageCount& a, const LanguageCount& b) {
    if (a.value != b.value) return a.value > b.value;
    return textBefore(a.key, b.key);
  });
  index.languages = QList<LanguageCount>(list.begin(), list.end());
}

void rankPaths(Index& index) {
  struct Entry {
    qsizetype count;
    QString key;
    QString path;
  };
  std::vector<Entry> entries;
  entries.reserve(index.stats.size());
  for (auto it = index.stats.constBegin(); it != index.stats.constEnd(); ++it)
    entries.push_back({it->count(), composed(it.key()), it.key()});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.count != b.count) return a.count > b.count;
    return compareCodePoints(a.key, b.key) < 0;
  });
  index.rankedPaths.reserve(qsizetype(entries.size()));
  for (Entry& entry : entries) index.rankedPaths.append(std::move(entry.path));
}

// Ordered map and ascending key list from day starts in milliseconds.
void byDay(const QHash<qint64, qint64>& source, QMap<QDateTime, qint64>& map,
           QList<QDateTime>& dates) {
  std::vector<std::pair<qint64, qint64>> entries(source.constKeyValueBegin(),
                                                 source.constKeyValueEnd());
  std::sort(entries.begin(), entries.end());
  dates.reserve(qsizetype(entries.size()));
  for (const auto& [start, value] : entries) {
    const QDateTime day = DayStart::toDateTime(start);
    map.insert(map.cend(), day, value);
    dates.append(day);
  }
}

}  // namespace

Index::Index(const Report& report) {
  DayStart day;
  lookup.reserve(report.Commits.size());
  position.reserve(report.Timeline.size());
  activity.reserve(report.Timeline.size());

  QHash<qint64, qint64> perDay;
  for (const Commit& commit : report.Commits) {
    const CommitRef ref = std::make_shared<const Commit>(commit);
    lookup.insert(commit.Hash, ref);
    if (!earliest || commit.Date < earliest->Date) earliest = ref;
    perDay[day(commit.Date)] += 1;
    qint64 added = 0;
    qint64 deleted = 0;
    for (const Change& change : commit.Changes) {
      if (!change.Old.isEmpty()) renamedFrom.insert(change.Old);
      stats[change.Path].record(ref, change);
      added += change.Add;
      deleted += change.Del;
    }
    authors[commit.Author].record(ref, added, deleted);
  }

  QHash<QString, qint64> languageCounts;
  ownership.reserve(report.Files.size());
  for (const File& file : report.Files) {
    const auto entry = stats.constFind(file.Path);
    ownership.insert(file.Path, entry == stats.constEnd() ? Ownership(file.Path, QList<CommitRef>{})
                                                          : Ownership(file.Path, entry->commits));
    if (file.Lines > 0) physicalLines += file.Lines;
    languageCounts[file.language()] += 1;
  }
  rankLanguages(*this, languageCounts);
  rankPaths(*this);
  byDay(perDay, days, activityDates);

  QHash<qint64, qint64> perDayGrowth;
  qint64 total = 0;
  for (qsizetype i = 0; i < report.Timeline.size(); ++i) {
    const QString& id = report.Timeline[i];
    position.insert(id, i);
    const auto hit = lookup.constFind(id);
    if (hit == lookup.constEnd()) continue;
    const Commit& commit = **hit;
    activity.append(commit.Changes.size());
    total += commit.delta();
    perDayGrowth[day(commit.Date)] = total;
  }
  byDay(perDayGrowth, growth, growthDates);
}

QList<Commit> Index::history(const QString& path, const QList<Commit>& commits) const {
  if (path.isEmpty()) return commits;
  if (renamedFrom.contains(path)) {
    QList<Commit> touched;
    for (const Commit& commit : commits) {
      const bool hit = std::any_of(
          commit.Changes.begin(), commit.Changes.end(),
          [&](const Change& change) { return change.Path == path || change.Old == path; });
      if (hit) touched.append(commit);
    }
    return touched;
  }
  const auto entry = stats.constFind(path);
  return entry == stats.constEnd() ? QList<Commit>{} : commitsOf(entry->commits);
}

QStringList Index::mostChanged() const { return rankedPaths.mid(0, 6); }
