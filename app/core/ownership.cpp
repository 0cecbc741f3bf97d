/*
 * Tallies commits per author in one pass at construction; the queries then work from that tally
 * alone. Ranking sorts pointers into the tally rather than the tally itself, which therefore keeps
 * its first-seen order.
 */
#include "core/ownership.h"

#include "core/text_order.h"

#include <algorithm>
#include <vector>

namespace {

// Points into the list given to sortedEntries, so an entry must not outlive that list or a change
// to it.
struct Entry {
  QString key;  // composed author, for the tie order
  const AuthorCount* count;
};

std::vector<Entry> sortedEntries(const QList<AuthorCount>& counts) {
  std::vector<Entry> entries;
  entries.reserve(size_t(counts.size()));
  for (const AuthorCount& count : counts) entries.push_back({composed(count.author), &count});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.count->count != b.count->count) return a.count->count > b.count->count;
    return compareCodePoints(a.key, b.key) < 0;
  });
  return entries;
}

// Dereferences without a check, so a list of references must not hold a null one.
const Commit& deref(const CommitRef& ref) { return *ref; }
const Commit& deref(const Commit& commit) { return commit; }

template <typename List>
void gather(Ownership& owner, const List& commits) {
  // Leaves latest unset for an empty list, and guarantees that newest is set when it is read after
  // the loop.
  if (commits.isEmpty()) return;
  const Commit* newest = nullptr;
  for (const auto& item : commits) {
    const Commit& commit = deref(item);
    const auto known =
        std::find_if(owner.counts.begin(), owner.counts.end(),
                     [&](const AuthorCount& c) { return c.author == commit.Author; });
    if (known == owner.counts.end())
      owner.counts.append({commit.Author, 1});
    else
      ++known->count;
    // The list need not be sorted by date; among equal dates the first commit wins.
    if (!newest || commit.Date > newest->Date) newest = &commit;
  }
  owner.latest = newest->day();
}

}  // namespace

Ownership::Ownership(const QString& path, const QList<CommitRef>& commits) : id(path) {
  gather(*this, commits);
}

Ownership::Ownership(const QString& path, const QList<Commit>& commits) : id(path) {
  gather(*this, commits);
}

qint64 Ownership::count(const QString& author) const {
  for (const AuthorCount& entry : counts)
    if (entry.author == author) return entry.count;
  return 0;
}

QStringList Ownership::ranked() const {
  QStringList authors;
  for (const Entry& entry : sortedEntries(counts)) authors.append(entry.count->author);
  return authors;
}

std::optional<QString> Ownership::lead() const {
  const std::vector<Entry> entries = sortedEntries(counts);
  if (entries.empty()) return std::nullopt;
  // Sorting puts a tie for first place in the first two entries, so one comparison is enough: 5,
  // 5, 3 has no lead, while 5, 3, 3 has one.
  if (entries.size() > 1 && entries[0].count->count == entries[1].count->count) return std::nullopt;
  return entries[0].count->author;
}

qint64 Ownership::total() const {
  qint64 sum = 0;
  for (const AuthorCount& entry : counts) sum += entry.count;
  return sum;
}

double Ownership::share() const {
  qint64 top = 0;
  for (const AuthorCount& entry : counts) top = std::max(top, entry.count);
  const qint64 sum = total();
  // Three of four commits give 0.75; no commits give 0 / 1, so 0 instead of a division by zero.
  return double(top) / double(sum < 2 ? 1 : sum);
}
