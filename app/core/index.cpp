#include "core/index.h"

#include "core/day.h"
#include "core/processors.h"
#include "core/text_order.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Paths are numbered on first sight in commit order, so each change costs
// one lookup; the tables keyed by text are filled once per distinct path.
// The paths are spread over a few shards by hash, each filled, ranked and
// attributed to the tip files by its own thread, while other threads do the
// commit lookup, the timeline and the authors; what is left after the shards
// is filing their results in the tables.
struct PathSlot {
  QString path;
  Stats stats;
  std::vector<std::pair<int, qint64>> counts;  // author number, commits
  qint64 newest = 0;                           // largest Date among the commits
};

// A path in the ranking: most commits first, ties in text order.
struct Ranked {
  qsizetype count;
  // The first bytes of the key's code points in an order-keeping encoding,
  // as big-endian words: most ties are settled without reading the key.
  std::array<uint64_t, 3> head;
  QString key;  // composed path, for the tie order
  const QString* path;

  Ranked(qsizetype commits, QString composedPath, const QString* original)
      : count(commits), head(headOf(composedPath)), key(std::move(composedPath)), path(original) {}

  bool operator<(const Ranked& other) const {
    if (count != other.count) return count > other.count;
    if (head != other.head) return head < other.head;
    return compareCodePoints(key, other.key) < 0;
  }

 private:
  // UTF-8's scheme over code-point order: byte order of the encodings is the
  // order of the units' ranks, and one encoding is never a prefix of
  // another's unit. Zeros pad a short key, so equal heads fall back to the key.
  static std::array<uint64_t, 3> headOf(QStringView text) {
    unsigned char bytes[24] = {};
    size_t at = 0;
    const auto put = [&](unsigned byte) {
      if (at < sizeof bytes) bytes[at] = static_cast<unsigned char>(byte);
      ++at;
    };
    for (const QChar c : text) {
      if (at >= sizeof bytes) break;
      const char32_t v = codePointRank(c.unicode());
      if (v < 0x80) {
        put(v);
      } else if (v < 0x800) {
        put(0xC0 | (v >> 6)), put(0x80 | (v & 0x3F));
      } else if (v < 0x10000) {
        put(0xE0 | (v >> 12)), put(0x80 | ((v >> 6) & 0x3F)), put(0x80 | (v & 0x3F));
      } else {
        put(0xF0 | (v >> 18)), put(0x80 | ((v >> 12) & 0x3F)), put(0x80 | ((v >> 6) & 0x3F)),
            put(0x80 | (v & 0x3F));
      }
    }
    std::array<uint64_t, 3> words{};
    for (size_t w = 0; w < words.size(); ++w)
      for (size_t b = 0; b < 8; ++b) words[w] = words[w] << 8 | bytes[8 * w + b];
    return words;
  }
};

struct Shard {
  QHash<QString, int> numbers;
  std::vector<PathSlot> paths;
  std::vector<Ranked> ranked;  // this shard's paths in ranking order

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
        return qsizetype(slot.size) == text.size() ? &slot.number : nullptr;
      }
    }
  }
  // Files `text` in the vacant slot the last find() met; grows when half full.
  void add(const QString& text, int number) {
    if (size_t(text.size()) > UINT32_MAX) return;
    slots_[at_] = {reinterpret_cast<uintptr_t>(text.constData()), uint32_t(text.size()), number};
    if (++used_ * 2 > slots_.size()) grow();
  }

 private:
  // Small, so that the table of a long history stays in cache.
  struct Slot {
    uintptr_t address = 0;
    uint32_t size = 0;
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

// The number of `path` in its shard, added on first sight.
int numberOf(Shard& shard, const QString& path, qint64 date) {
  auto number = shard.numbers.constFind(path);
  if (number == shard.numbers.constEnd()) {
    // A fresh copy keeps the table's keys close together in memory.
    const QString key(path.constData(), path.size());
    number = shard.numbers.insert(key, int(shard.paths.size()));
    shard.paths.push_back({key, {}, {}, date});
  }
  return *number;
}

// Author numbers made on one thread while the shards read them: the first
// `ready` are final.
struct AuthorNumbers {
  std::vector<QString> names;
  std::vector<int> of;  // per commit
  std::atomic<qsizetype> ready{0};

  explicit AuthorNumbers(qsizetype commits) : of(size_t(commits)) {}
  // Numbers every commit's author in commit order, publishing as it goes.
  void make(const QList<Commit>& commits) {
    QHash<QString, int> numbers;
    for (qsizetype i = 0; i < commits.size(); ++i) {
      const QString& author = commits[i].Author;
      auto number = numbers.constFind(author);
      if (number == numbers.constEnd()) {
        number = numbers.insert(author, int(names.size()));
        names.push_back(author);
      }
      of[size_t(i)] = *number;
      if ((i & 1023) == 1023) ready.store(i + 1, std::memory_order_release);
    }
    ready.store(commits.size(), std::memory_order_release);
  }
  // The number of commit `i`'s author; `seen` caches what is known final.
  int at(qsizetype i, qsizetype& seen) const {
    while (i >= seen) {
      seen = ready.load(std::memory_order_acquire);
      if (i >= seen) std::this_thread::yield();
    }
    return of[size_t(i)];
  }
};

// One change as its path's shard sees it.
struct Touch {
  qsizetype commit;
  const Change* change;
};
// Per shard, the changes of one run of commits, in commit order.
using Sorted = std::vector<std::vector<Touch>>;

// Sorts the changes of commits [begin, end) out by the shard of their path.
void sortOut(Sorted& byShard, const CommitShare& share, qsizetype begin, qsizetype end,
             size_t shards, size_t paths) {
  // Each address is hashed only once; the table files its shard.
  AddressTable addresses(paths);
  constexpr qsizetype kAhead = 4;
  for (qsizetype i = begin; i < end; ++i) {
    // Each commit's changes lie apart from the commit; fetch them ahead.
    if (i + kAhead < end) __builtin_prefetch(share.at(i + kAhead).Changes.constData());
    for (const Change& change : share.at(i).Changes) {
      bool vacant = false;
      int shard;
      if (const int* known = addresses.find(change.Path, vacant)) {
        shard = *known;
      } else {
        shard = int(shardOf(change.Path, shards));
        if (vacant) addresses.add(change.Path, shard);
      }
      byShard[size_t(shard)].push_back({i, &change});
    }
  }
}

// Fills shard `which` from its changes of every run, in commit order.
void fillShard(Shard& shard, size_t which, const std::vector<Sorted>& runs, const CommitShare& share,
               const AuthorNumbers& authors, size_t paths) {
  // First each change's path is numbered, looking each address up by text
  // only once, and counted, so every path's commit list is made at its size.
  AddressTable addresses(paths);
  std::vector<int> numbers;
  std::vector<qsizetype> sizes;
  constexpr size_t kAhead = 4;
  for (const Sorted& run : runs) {
    const std::vector<Touch>& touches = run[which];
    for (size_t t = 0; t < touches.size(); ++t) {
      if (t + kAhead < touches.size()) __builtin_prefetch(touches[t + kAhead].change);
      const QString& path = touches[t].change->Path;
      bool vacant = false;
      int number;
      if (const int* known = addresses.find(path, vacant)) {
        number = *known;
      } else {
        number = numberOf(shard, path, share.at(touches[t].commit).Date);
        if (vacant) addresses.add(path, number);
      }
      numbers.push_back(number);
      if (size_t(number) == sizes.size()) sizes.push_back(0);
      ++sizes[size_t(number)];
    }
  }
  for (size_t n = 0; n < sizes.size(); ++n) shard.paths[n].stats.commits.reserve(sizes[n]);
  qsizetype seen = 0;
  size_t next = 0;
  for (const Sorted& run : runs) {
    for (const Touch& touch : run[which]) {
      const qsizetype i = touch.commit;
      const Commit& commit = share.at(i);
      PathSlot& slot = shard.paths[size_t(numbers[next++])];
      slot.stats.commits.append(share.ref(i));
      slot.stats.add += touch.change->Add;
      slot.stats.del += touch.change->Del;
      slot.newest = std::max(slot.newest, commit.Date);
      countAuthor(slot, authors.at(i, seen));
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

// What a filled shard gives the tables: its paths' people, its part of the
// ranking, and the ownership of the tip files that fall in it.
void finishShard(Shard& shard, size_t which, const std::vector<QString>& authorNames,
                 const QList<File>& files, const std::vector<uint8_t>& fileShards,
                 std::vector<Ownership>& owners) {
  shard.ranked.reserve(shard.paths.size());
  for (PathSlot& slot : shard.paths) {
    slot.stats.people.reserve(qsizetype(slot.counts.size()));
    for (const auto& [who, commits] : slot.counts) slot.stats.people.append(authorNames[size_t(who)]);
    shard.ranked.emplace_back(slot.stats.count(), composed(slot.path), &slot.path);
  }
  std::sort(shard.ranked.begin(), shard.ranked.end());
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (fileShards[size_t(i)] != which) continue;
    const File& file = files[i];
    Ownership& owner = owners[size_t(i)];
    owner.id = file.Path;
    if (const PathSlot* slot = shard.find(file.Path)) {
      owner.counts.reserve(qsizetype(slot->counts.size()));
      for (const auto& [who, commits] : slot->counts) owner.counts.append({authorNames[size_t(who)], commits});
      owner.latest = QDateTime::fromSecsSinceEpoch(slot->newest, Qt::UTC);
    }
  }
}

// The shards' rankings merged into one.
void rankPaths(Index& index, std::vector<Shard>& shards) {
  std::vector<Ranked> entries;
  std::vector<size_t> ends;
  for (Shard& shard : shards) {
    entries.insert(entries.end(), std::make_move_iterator(shard.ranked.begin()),
                   std::make_move_iterator(shard.ranked.end()));
    ends.push_back(entries.size());
  }
  for (size_t width = 1; width < ends.size(); width *= 2) {
    for (size_t left = 0; left + width < ends.size(); left += 2 * width) {
      const size_t begin = left == 0 ? 0 : ends[left - 1];
      const size_t middle = ends[left + width - 1];
      const size_t end = ends[std::min(left + 2 * width, ends.size()) - 1];
      std::inplace_merge(entries.begin() + qsizetype(begin), entries.begin() + qsizetype(middle),
                         entries.begin() + qsizetype(end));
    }
  }
  index.rankedPaths.reserve(qsizetype(entries.size()));
  for (const Ranked& entry : entries) index.rankedPaths.append(*entry.path);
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

// The commit lookup: one insert per commit, the longest single pass of the
// build. The next commits' ids are fetched ahead, as they lie apart in memory.
void commitLookup(Index& index, const CommitShare& share) {
  constexpr qsizetype kAhead = 8;
  index.lookup.reserve(share.size());
  for (qsizetype i = 0; i < share.size(); ++i) {
    if (i + kAhead < share.size()) __builtin_prefetch(share.at(i + kAhead).Hash.constData());
    index.lookup.insert(share.at(i).Hash, share.ref(i));
  }
}

// One timeline entry's commit and what the entry counts of it.
struct Step {
  const Commit* commit = nullptr;  // null until found
  qint64 changes = 0;
  qint64 delta = 0;
  qint64 day = 0;
};

// Earliest commit, commits per day, then the timeline pass, beside the
// lookup. The decoder gives an entry its commit's own id text, and the
// timeline runs roughly backwards through the newest-first commit list, so
// each entry is first looked for by its text's address a little before the
// last one found. Only the entries not found so (and, with repeated ids,
// every entry) wait for the lookup, which decides as before.
void daysAndTimeline(Index& index, const Report& report, const CommitShare& share,
                     std::jthread& lookup) {
  DayStart day;
  QHash<qint64, qint64> perDay;
  for (qsizetype i = 0; i < share.size(); ++i) {
    const Commit& commit = share.at(i);
    if (!index.earliest || commit.Date < index.earliest->Date) index.earliest = share.ref(i);
    perDay[day(commit.Date)] += 1;
  }
  byDay(perDay, index.days, index.activityDates);

  const QStringList& timeline = report.Timeline;
  const Commit* base = report.Commits.constData();
  const auto take = [&](Step& step, const Commit* commit) {
    step.commit = commit;
    step.changes = commit->Changes.size();
    step.delta = commit->delta();
    step.day = day(commit->Date);
  };
  std::vector<Step> steps(size_t(timeline.size()));
  index.position.reserve(timeline.size());
  // A text not shared with any commit is looked for through all those
  // before it; the budget keeps such misses from adding up.
  qsizetype budget = 4 * share.size() + 64;
  qsizetype cursor = share.size();
  for (qsizetype i = 0; i < timeline.size(); ++i) {
    const QString& id = timeline[i];
    index.position.insert(id, i);
    for (qsizetype j = cursor - 1; j >= 0 && budget > 0; --j, --budget) {
      if (base[j].Hash.constData() == id.constData() && base[j].Hash.size() == id.size()) {
        take(steps[size_t(i)], base + j);
        cursor = j;
        break;
      }
    }
  }

  lookup.join();
  const bool unique = index.lookup.size() == share.size();
  index.activity.reserve(timeline.size());
  QHash<qint64, qint64> perDayGrowth;
  qint64 total = 0;
  for (qsizetype i = 0; i < timeline.size(); ++i) {
    Step& step = steps[size_t(i)];
    if (!unique || !step.commit) {
      const auto hit = index.lookup.constFind(timeline[i]);
      if (hit == index.lookup.constEnd()) continue;
      take(step, hit->get());
    }
    index.activity.append(step.changes);
    total += step.delta;
    perDayGrowth[step.day] = total;
  }
  byDay(perDayGrowth, index.growth, index.growthDates);
}

}  // namespace

Index::Index(const Report& report) {
  const size_t count = size_t(std::clamp(processorCount() - 1, 1, 8));
  std::vector<Shard> shards(count);
  AuthorNumbers authorNumbers(report.Commits.size());
  const QList<File>& files = report.Files;
  std::vector<uint8_t> fileShards(size_t(files.size()));
  std::vector<Ownership> owners(size_t(files.size()));
  std::latch filesSharded(1);

  // The commit lookup, the timeline and the authors' table each fill their
  // own members from the report alone, so they run beside all the rest.
  std::vector<std::jthread> workers;
  workers.emplace_back([&] {
    std::jthread lookup([&] { commitLookup(*this, CommitShare(report.Commits)); });
    daysAndTimeline(*this, report, CommitShare(report.Commits), lookup);
  });
  {
    // Each thread sorts one run of commits' changes out by shard, then fills
    // one shard from every run; the shards read the author numbers as they come.
    std::vector<Sorted> runs(count, Sorted(count));
    std::latch sorted{std::ptrdiff_t(count)};
    std::vector<std::jthread> fillers;  // joined before what they use goes
    for (size_t s = 0; s < count; ++s)
      fillers.emplace_back([&, s] {
        const CommitShare share(report.Commits);
        const qsizetype commits = share.size();
        sortOut(runs[s], share, commits * qsizetype(s) / qsizetype(count),
                commits * qsizetype(s + 1) / qsizetype(count), count, size_t(files.size()));
        sorted.arrive_and_wait();
        fillShard(shards[s], s, runs, share, authorNumbers, size_t(files.size()));
        filesSharded.wait();
        finishShard(shards[s], s, authorNumbers.names, files, fileShards, owners);
      });
    authorNumbers.make(report.Commits);
    workers.emplace_back([&] {
      const CommitShare share(report.Commits);
      std::vector<Stats> authorStats(authorNumbers.names.size());
      for (qsizetype i = 0; i < share.size(); ++i) {
        qint64 added = 0;
        qint64 deleted = 0;
        for (const Change& change : share.at(i).Changes) {
          if (!change.Old.isEmpty()) renamedFrom.insert(change.Old);
          added += change.Add;
          deleted += change.Del;
        }
        authorStats[size_t(authorNumbers.of[size_t(i)])].record(share.ref(i), added, deleted);
      }
      for (size_t a = 0; a < authorNumbers.names.size(); ++a)
        authors.insert(authorNumbers.names[a], std::move(authorStats[a]));
    });
    // The tip files' shards, lines and languages need no shard filled.
    QHash<QString, qint64> languageCounts;
    for (qsizetype i = 0; i < files.size(); ++i) {
      const File& file = files[i];
      fileShards[size_t(i)] = uint8_t(shardOf(file.Path, count));
      if (file.Lines > 0) physicalLines += file.Lines;
      languageCounts[file.language()] += 1;
    }
    filesSharded.count_down();
    rankLanguages(*this, languageCounts);
  }

  // The ranking, the ownership table and the path table only read the
  // finished shards and each fill their own members, so they run side by side.
  workers.emplace_back([&] { rankPaths(*this, shards); });
  workers.emplace_back([&] {
    ownership.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) ownership.insert(files[i].Path, std::move(owners[size_t(i)]));
  });
  qsizetype paths = 0;
  for (const Shard& shard : shards) paths += qsizetype(shard.paths.size());
  stats.reserve(paths);
  // The ranking reads only the slots' paths, so their Stats move.
  for (Shard& shard : shards)
    for (PathSlot& slot : shard.paths) stats.insert(slot.path, std::move(slot.stats));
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
