#include "ownership.h"

#include "text_order.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
  QString key;  // composed author, for the tie order
  QString author;
  qint64 count;
};

std::vector<Entry> sortedEntries(const QHash<QString, qint64>& counts) {
  std::vector<Entry> entries;
  entries.reserve(counts.size());
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    entries.push_back({composed(it.key()), it.key(), it.value()});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.count != b.count) return a.count > b.count;
    return compareCodePoints(a.key, b.key) < 0;
  });
  return entries;
}

const Commit& deref(const CommitRef& ref) { return *ref; }
const Commit& deref(const Commit& commit) { return commit; }

template <typename List>
void gather(Ownership& owner, const List& commits) {
  if (commits.isEmpty()) return;
  const Commit* newest = nullptr;
  for (const auto& item : commits) {
    const Commit& commit = deref(item);
    owner.counts[commit.Author] += 1;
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

QStringList Ownership::ranked() const {
  QStringList authors;
  for (const Entry& entry : sortedEntries(counts)) authors.append(entry.author);
  return authors;
}

std::optional<QString> Ownership::lead() const {
  const std::vector<Entry> entries = sortedEntries(counts);
  if (entries.empty()) return std::nullopt;
  if (entries.size() > 1 && entries[0].count == entries[1].count) return std::nullopt;
  return entries[0].author;
}

qint64 Ownership::total() const {
  qint64 sum = 0;
  for (const qint64 count : counts) sum += count;
  return sum;
}

double Ownership::share() const {
  qint64 top = 0;
  for (const qint64 count : counts) top = std::max(top, count);
  const qint64 sum = total();
  return double(top) / double(sum < 2 ? 1 : sum);
}
