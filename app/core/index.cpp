#include "core/index.h"

#include "core/day.h"
#include "core/processors.h"
#include "core/text_order.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Paths are numbered on first sight in commit order, so each change costs
// one lookup; the tables keyed by text are filled once per distinct path.
// The paths are spread over a few shards by hash, each filled by its own
// thread, while other threads do the commit lookup with the timeline and the
// authors: on a long history the lookups are what the build waits for.
struct PathSlot {
  QString path;
  Stats stats;
  std::vector<std::pair<int, qint64>> counts;  // author number, commits
  qint64 newest = 0;                           // largest Date among the commits
};

struct Shard {
  QHash<QString, int> numbers;
  std::vector<PathSlot> paths;

  const PathSlot* find(const QString& path) const {
    const auto number = numbers.constFind(path);
    return number == numbers.constEnd() ? nullptr : &paths[size_t(*number)];
  }
};

size_t shardOf(const QString& path, size_t shards) { return shards > 1 ? qHash(path) % shards : 0; }

// Decoded paths share their text, so a change is mostly recognised by its
// text's address. Open addressing over the addresses seen, with their
// text's size and number.
class AddressTable {
 public:
  explicit AddressTable(size_t expected) {
    size_t size = 1024;
    while (size < expected * 2) size *= 2;
    slots_.resize(size);
  }
  // The number filed for `text`'s address and size, or null; `vacant` is
  // set when the address is not filed at all, for add().
  const int* find(const QString& text, bool& vacant) {
    const auto address = reinterpret_cast<uintptr_t>(text.constData());
    const size_t mask = slots_.size() - 1;
    for (size_t i = hashOf(address) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.address == 0) {
        vacant = true;
        at_ = i;
        return nullptr;
      }
      if (slot.address == address) {
        vacant = false;
        return slot.size == text.size() ? &slot.number : nullptr;
      }
    }
  }
  // Files `text` in the vacant slot the last find() met; grows when half full.
  void add(const QString& text, int number) {
    slots_[at_] = {reinterpret_cast<uintptr_t>(text.constData()), text.size(), number};
    if (++used_ * 2 > slots_.size()) grow();
  }

 private:
  struct Slot {
    uintptr_t address = 0;
    qsizetype size = 0;
    int number = 0;
  };
  static size_t hashOf(uintptr_t address) {
    return size_t((address >> 3) * 0x9e3779b97f4a7c15u >> 20);
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.address == 0) continue;
      size_t i = hashOf(slot.address) & mask;
      while (slots_[i].address != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
  size_t at_ = 0;
};

void countAuthor(PathSlot& slot, int author) {
  // The history often repeats an author; look at the last one first.
  if (!slot.counts.empty() && slot.counts.back().first == author) {
    ++slot.counts.back().second;
    return;
  }
  for (auto& [who, count] : slot.counts) {
    if (who == author) {
      ++count;
      return;
    }
  }
  slot.counts.emplace_back(author, 1);
}

// The number of `path` in this shard, added on first sight; -1 when the
// path belongs to another shard.
int numberOf(Shard& shard, size_t which, size_t shards, const QString& path, qint64 date) {
  if (shardOf(path, shards) != which) return -1;
  auto number = shard.numbers.constFind(path);
  if (number == shard.numbers.constEnd()) {
    // A fresh copy keeps the table's keys close together in memory.
    const QString key(path.constData(), path.size());
    number = shard.numbers.insert(key, int(shard.paths.size()));
    shard.paths.push_back({key, {}, {}, date});
  }
  return *number;
}

void fillShard(Shard& shard, size_t which, size_t shards, const CommitShare& share,
               const std::vector<int>& authorOf) {
  // Each address is hashed and looked up by text only once.
  AddressTable addresses(size_t(share.size()) / 2);
  for (qsizetype i = 0; i < share.size(); ++i) {
    const Commit& commit = share.at(i);
    for (const Change& change : commit.Changes) {
      bool vacant = false;
      int number;
      if (const int* known = addresses.find(change.Path, vacant)) {
        number = *known;
      } else {
        number = numberOf(shard, which, shards, change.Path, commit.Date);
        if (vacant) addresses.add(change.Path, number);
      }
      if (number < 0) continue;
      PathSlot& slot = shard.paths[size_t(number)];
      slot.stats.commits.append(share.ref(i));
      slot.stats.add += change.Add;
      slot.stats.del += change.Del;
      slot.newest = std::max(slot.newest, commit.Date);
      countAuthor(slot, authorOf[size_t(i)]);
    }
  }
}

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

void rankPaths(Index& index, const std::vector<Shard>& shards) {
  struct Entry {
    qsizetype count;
    QString key;  // composed path, for the tie order
    const QString* path;
  };
  std::vector<Entry> entries;
  for (const Shard& shard : shards)
    for (const PathSlot& slot : shard.paths)
      entries.push_back({slot.stats.count(), composed(slot.path), &slot.path});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.count != b.count) return a.count > b.count;
    return compareCodePoints(a.key, b.key) < 0;
  });
  index.rankedPaths.reserve(qsizetype(entries.size()));
  for (const Entry& entry : entries) index.rankedPaths.append(*entry.path);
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

// Commit lookup, earliest commit, commits per day, then the timeline pass.
void commitsAndTimeline(Index& index, const Report& report, const CommitShare& share) {
  DayStart day;
  index.lookup.reserve(share.size());
  QHash<qint64, qint64> perDay;
  for (qsizetype i = 0; i < share.size(); ++i) {
    const Commit& commit = share.at(i);
    index.lookup.insert(commit.Hash, share.ref(i));
    if (!index.earliest || commit.Date < index.earliest->Date) index.earliest = share.ref(i);
    perDay[day(commit.Date)] += 1;
  }
  byDay(perDay, index.days, index.activityDates);

  // The timeline runs roughly backwards through the newest-first commit list,
  // so the next commit is looked for a few places before the last one found
  // first; only a miss costs a lookup. With repeated ids the lookup decides.
  const bool unique = index.lookup.size() == share.size();
  const Commit* base = report.Commits.constData();
  const auto nearby = [&](const QString& id, qsizetype& cursor) -> const Commit* {
    if (!unique) return nullptr;
    for (qsizetype j = cursor - 1; j >= 0 && j >= cursor - 8; --j) {
      if (base[j].Hash == id) {
        cursor = j;
        return base + j;
      }
    }
    return nullptr;
  };
  index.position.reserve(report.Timeline.size());
  index.activity.reserve(report.Timeline.size());
  QHash<qint64, qint64> perDayGrowth;
  qint64 total = 0;
  qsizetype cursor = share.size();
  for (qsizetype i = 0; i < report.Timeline.size(); ++i) {
    const QString& id = report.Timeline[i];
    index.position.insert(id, i);
    const Commit* found = nearby(id, cursor);
    if (!found) {
      const auto hit = index.lookup.constFind(id);
      if (hit == index.lookup.constEnd()) continue;
      found = hit->get();
      cursor = found - base;
    }
    index.activity.append(found->Changes.size());
    total += found->delta();
    perDayGrowth[day(found->Date)] = total;
  }
  byDay(perDayGrowth, index.growth, index.growthDates);
}

}  // namespace

Index::Index(const Report& report) {
  const size_t count = size_t(std::clamp(processorCount() - 1, 1, 8));
  std::vector<Shard> shards(count);
  QHash<QString, int> authorNumbers;
  std::vector<QString> authorNames;
  std::vector<int> authorOf;

  // The commit lookup with the timeline, and the authors' table, each fill
  // their own members from the commits alone, so they run beside all the rest.
  std::vector<std::jthread> workers;
  workers.emplace_back([&] { commitsAndTimeline(*this, report, CommitShare(report.Commits)); });
  authorOf.reserve(size_t(report.Commits.size()));
  for (const Commit& commit : report.Commits) {
    auto number = authorNumbers.constFind(commit.Author);
    if (number == authorNumbers.constEnd()) {
      number = authorNumbers.insert(commit.Author, int(authorNames.size()));
      authorNames.push_back(commit.Author);
    }
    authorOf.push_back(*number);
  }
  workers.emplace_back([&] {
    const CommitShare share(report.Commits);
    std::vector<Stats> authorStats(authorNames.size());
    for (qsizetype i = 0; i < share.size(); ++i) {
      qint64 added = 0;
      qint64 deleted = 0;
      for (const Change& change : share.at(i).Changes) {
        if (!change.Old.isEmpty()) renamedFrom.insert(change.Old);
        added += change.Add;
        deleted += change.Del;
      }
      authorStats[size_t(authorOf[size_t(i)])].record(share.ref(i), added, deleted);
    }
    for (size_t a = 0; a < authorNames.size(); ++a)
      authors.insert(authorNames[a], std::move(authorStats[a]));
  });
  {
    std::vector<std::jthread> fillers;
    for (size_t s = 1; s < count; ++s)
      fillers.emplace_back([&, s] { fillShard(shards[s], s, count, CommitShare(report.Commits), authorOf); });
    fillShard(shards[0], 0, count, CommitShare(report.Commits), authorOf);
  }

  // The ranking, the files pass and the path table only read the shards and
  // each fill their own members, so they run side by side.
  workers.emplace_back([&] { rankPaths(*this, shards); });
  workers.emplace_back([&] {
    // Files pass: the ownership of a tip file is its path's author counts.
    // Made in parts side by side, then filed in the files' order.
    const QList<File>& files = report.Files;
    std::vector<Ownership> owners(size_t(files.size()));
    std::vector<QHash<QString, qint64>> languageCounts(count);
    std::vector<qint64> lines(count, 0);
    const auto part = [&](size_t which) {
      const qsizetype begin = files.size() * qsizetype(which) / qsizetype(count);
      const qsizetype end = files.size() * qsizetype(which + 1) / qsizetype(count);
      for (qsizetype i = begin; i < end; ++i) {
        const File& file = files[i];
        Ownership& owner = owners[size_t(i)];
        owner.id = file.Path;
        if (const PathSlot* slot = shards[shardOf(file.Path, count)].find(file.Path)) {
          owner.counts.reserve(qsizetype(slot->counts.size()));
          for (const auto& [who, commits] : slot->counts)
            owner.counts.append({authorNames[size_t(who)], commits});
          owner.latest = QDateTime::fromSecsSinceEpoch(slot->newest, Qt::UTC);
        }
        if (file.Lines > 0) lines[which] += file.Lines;
        languageCounts[which][file.language()] += 1;
      }
    };
    {
      std::vector<std::jthread> parts;
      for (size_t which = 1; which < count; ++which) parts.emplace_back(part, which);
      part(0);
    }
    ownership.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) ownership.insert(files[i].Path, std::move(owners[size_t(i)]));
    for (size_t which = 1; which < count; ++which)
      for (auto it = languageCounts[which].constBegin(); it != languageCounts[which].constEnd(); ++it)
        languageCounts[0][it.key()] += it.value();
    for (const qint64 part : lines) physicalLines += part;
    rankLanguages(*this, languageCounts[0]);
  });

  qsizetype paths = 0;
  for (const Shard& shard : shards) paths += qsizetype(shard.paths.size());
  stats.reserve(paths);
  for (const Shard& shard : shards) {
    for (const PathSlot& slot : shard.paths) {
      // A shared copy: the ranking still reads the slot's own.
      Stats entry = slot.stats;
      entry.people.reserve(qsizetype(slot.counts.size()));
      for (const auto& [who, commits] : slot.counts) entry.people.append(authorNames[size_t(who)]);
      stats.insert(slot.path, std::move(entry));
    }
  }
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
