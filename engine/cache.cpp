#include "cache.h"

#include "database.h"
#include "failure.h"
#include "gzip.h"
#include "paths.h"

#include <memory>
#include <unordered_set>

namespace {

constexpr int kBusyMilliseconds = 1500;
constexpr int64_t kBlobRows = 500000;

// Opens the file and makes sure both tables exist; throws Failure.
std::unique_ptr<Database> open() {
  auto db = std::make_unique<Database>(ensureSupportFolder() + "/index.sqlite", kBusyMilliseconds);
  // Looking first keeps the usual open a pure read; creating takes the write
  // lock at once so that concurrent first runs wait for each other.
  Statement tables(db->handle(),
                   "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                   "('cache','blobs')");
  if (tables.step() && tables.number(0) == 2) return db;
  Transaction create(*db, true);
  db->execute(
      "CREATE TABLE IF NOT EXISTS cache(k TEXT PRIMARY KEY,v BLOB);"
      "CREATE TABLE IF NOT EXISTS blobs(id TEXT PRIMARY KEY,lines INTEGER);");
  create.commit();
  return db;
}

template <typename Work>
void silently(Work work) {
  try {
    work();
  } catch (...) {
  }
}

}  // namespace

std::string cachePath() {
  const std::string folder = supportFolder();
  return folder.empty() ? "" : folder + "/index.sqlite";
}

std::optional<std::string> cache(const std::string& key) {
  std::optional<std::string> entry;
  silently([&] {
    auto db = open();
    Statement read(db->handle(), "SELECT v FROM cache WHERE k=?");
    read.bind(1, key);
    if (read.step()) entry = gunzip(read.bytes(0), kCacheEntryLimit);
  });
  return entry;
}

void writeCache(const std::string& key, std::string_view header, std::string_view data) {
  if (header.size() + data.size() > kCacheEntryLimit) return;
  const auto value = gzip({header, "\n", data}, kCacheValueLimit - 1);
  if (!value) return;
  silently([&] {
    auto db = open();
    Transaction write(*db, true);
    // A replaced key gets a new row number, so it counts as the newest.
    Statement insert(db->handle(), "INSERT OR REPLACE INTO cache VALUES(?,?)");
    insert.bind(1, key).bindBlob(2, *value).run();
    db->execute(
        "DELETE FROM cache WHERE rowid NOT IN (SELECT rowid FROM cache ORDER BY rowid DESC LIMIT "
        "8)");
    write.commit();
  });
}

LineCounts knownLines(const std::vector<File>& files) {
  LineCounts known;
  silently([&] {
    auto db = open();
    Transaction read(*db, false);
    Statement lookup(db->handle(), "SELECT lines FROM blobs WHERE id=?");
    std::unordered_set<std::string_view> asked;
    for (const File& file : files) {
      if (file.Lines != 0 || !asked.insert(file.ID).second) continue;
      lookup.bind(1, file.ID);
      if (lookup.step()) known.emplace(file.ID, lookup.number(0));
      lookup.reset();
    }
    read.commit();
  });
  return known;
}

void saveLines(const LineCounts& counts) {
  if (counts.empty()) return;
  silently([&] {
    auto db = open();
    Transaction write(*db, true);
    Statement insert(db->handle(), "INSERT OR IGNORE INTO blobs VALUES(?,?)");
    for (const auto& [id, lines] : counts) {
      insert.bind(1, id).bind(2, lines).run();
      insert.reset();
    }
    Statement trim(db->handle(),
                   "DELETE FROM blobs WHERE rowid <= (SELECT max(rowid)-? FROM blobs)");
    trim.bind(1, kBlobRows).run();
    write.commit();
  });
}

void clearCache() {
  silently([] {
    auto db = open();
    db->execute("DELETE FROM cache;DELETE FROM blobs;");
    db->execute("VACUUM");
  });
}
