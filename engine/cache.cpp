#include "cache.h"

#include "database.h"
#include "entry_pieces.h"
#include "failure.h"
#include "gzip.h"
#include "paths.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kBusyMilliseconds = 1500;
constexpr int64_t kBlobRows = 500000;
// From this size on, saving a replaced value's pages for a rollback costs
// more than a write of its own that drops it first.
constexpr size_t kSeparateDrop = size_t{1} << 20;

// How much of the file a connection in use maps.
constexpr const char* kMapped = "PRAGMA mmap_size=268435456";

// How a connection ends its transactions.
enum class Journal {
  Kept,     // the journal file stays, emptied, for the next transaction
  Removed,  // the journal file goes away
};

// Opens the file and makes sure the tables exist; throws Failure.
std::unique_ptr<Database> openFile(Journal journal) {
  auto db = std::make_unique<Database>(ensureSupportFolder() + "/index.sqlite", kBusyMilliseconds);
  // Larger pages take a megabyte overview in fewer steps; the size applies
  // to a new file (and to one compacted by clearing).
  // Reading the file through a mapping saves a copy per page on large lookups.
  // A replaced overview frees megabytes of pages: overwriting them with zeros
  // first would double what a write costs, for a cache that holds nothing the
  // repository does not.
  db->execute((std::string("PRAGMA page_size=16384;") + kMapped +
               ";PRAGMA cache_size=-16384;PRAGMA secure_delete=OFF")
                  .c_str());
  // Keeping the journal file spares creating, syncing the folder of and
  // deleting it on every write; an emptied journal is never played back.
  db->execute(journal == Journal::Kept ? "PRAGMA journal_mode=PERSIST"
                                       : "PRAGMA journal_mode=DELETE");
  // Looking first keeps the usual open a pure read; creating takes the write
  // lock at once so that concurrent first runs wait for each other.
  Statement tables(db->handle(),
                   "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                   "('cache','blobs','pieces')");
  if (tables.step() && tables.number(0) == 3) return db;
  Transaction create(*db, true);
  db->execute(
      "CREATE TABLE IF NOT EXISTS cache(k TEXT PRIMARY KEY,v BLOB);"
      "CREATE TABLE IF NOT EXISTS blobs(id TEXT PRIMARY KEY,lines INTEGER);"
      "CREATE TABLE IF NOT EXISTS pieces(id INTEGER PRIMARY KEY,v BLOB);");
  create.commit();
  return db;
}

// Connections used in this run, free for the next use: opening one (the
// file, its settings, a look at its tables) costs more than most lookups.
struct Idle {
  std::mutex lock;
  std::vector<std::unique_ptr<Database>> connections;
  bool written = false;  // a connection has changed rows in this run
};

Idle& idle() {
  static Idle connections;
  return connections;
}

// A connection for one user at a time. It goes back to the idle ones when
// done, unless what it was used for failed (its state is then not known) or
// the run has written. An open connection keeps the pages it wrote in its
// cache and holds its mapping of the file, and a run that writes early (a
// cold one stores line counts while they are read) peaks when it stores the
// answer: kept connections would add to that peak, for openings that cost
// little next to the writes. A kept one lets go of its mapping: the pages it
// read (a whole stored entry) would stay in the run's memory until it is
// used again.
class Connection {
 public:
  explicit Connection(std::unique_ptr<Database> db) : db_(std::move(db)) {}
  Connection(Connection&&) = default;
  Connection& operator=(Connection&&) = delete;
  ~Connection() {
    if (!db_) return;
    const bool wrote = db_->changedRows();
    const bool sound = std::uncaught_exceptions() == exceptions_ && !wrote && unmapped(*db_);
    const std::lock_guard guard(idle().lock);
    idle().written = idle().written || wrote;
    // One that is not kept closes after the lock is released.
    if (sound && !idle().written) idle().connections.push_back(std::move(db_));
  }
  Database& operator*() const { return *db_; }
  Database* operator->() const { return db_.get(); }

 private:
  static bool unmapped(Database& db) {
    try {
      db.execute("PRAGMA mmap_size=0");
      return true;
    } catch (...) {
      return false;
    }
  }

  std::unique_ptr<Database> db_;
  int exceptions_ = std::uncaught_exceptions();
};

// An idle connection, or a new one; throws Failure.
Connection open() {
  {
    const std::lock_guard guard(idle().lock);
    if (!idle().connections.empty()) {
      Connection kept(std::move(idle().connections.back()));
      idle().connections.pop_back();
      kept->execute(kMapped);
      return kept;
    }
  }
  return Connection(openFile(Journal::Kept));
}

// Adds line counts in the transaction at hand.
void insertRows(Database& db, const LineCounts& counts) {
  // Inserted in key order, the index grows at its end instead of everywhere.
  std::vector<std::pair<std::string_view, int64_t>> rows(counts.begin(), counts.end());
  std::sort(rows.begin(), rows.end());
  // Many rows per statement: the cost of a step is shared by all of them.
  constexpr size_t kRows = 128;
  std::string sql = "INSERT OR IGNORE INTO blobs VALUES(?,?)";
  for (size_t i = 1; i < kRows; ++i) sql += ",(?,?)";
  Statement many(db.handle(), sql.c_str());
  Statement one(db.handle(), "INSERT OR IGNORE INTO blobs VALUES(?,?)");
  size_t i = 0;
  for (; i + kRows <= rows.size(); i += kRows) {
    for (size_t k = 0; k < kRows; ++k)
      many.bind(int(2 * k + 1), rows[i + k].first).bind(int(2 * k + 2), rows[i + k].second);
    many.run();
    many.reset();
  }
  for (; i < rows.size(); ++i) {
    one.bind(1, rows[i].first).bind(2, rows[i].second).run();
    one.reset();
  }
}

// Keeps the newest rows only.
void trimLines(Database& db) {
  Statement trim(db.handle(),
                 "DELETE FROM blobs WHERE rowid <= (SELECT max(rowid)-? FROM blobs)");
  trim.bind(1, kBlobRows).run();
}

// Adds line counts in the transaction at hand and keeps the newest rows.
void insertLines(Database& db, const LineCounts& counts) {
  if (counts.empty()) return;
  insertRows(db, counts);
  trimLines(db);
}

// The `cache` row that holds `key`'s value, or nothing.
std::optional<int64_t> rowOf(Database& db, const std::string& key) {
  Statement find(db.handle(), "SELECT rowid FROM cache WHERE k=?");
  find.bind(1, key);
  if (!find.step()) return {};
  return find.number(0);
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

void prepareCache() {
  silently([] { open(); });
}

std::optional<std::string> storedValue(const std::string& key) {
  std::optional<std::string> value;
  silently([&] {
    auto db = open();
    // The listing and its pieces are read as one writer left them.
    Transaction read(*db, false);
    const std::optional<int64_t> row = rowOf(*db, key);
    if (!row) return;
    // Read straight into the buffer that is kept.
    std::string stored = Blob(*db, "cache", "v", *row, false).read();
    if (const std::optional<Listing> listed = readListing(stored))
      value = joinPieces(*db, *listed);
    else
      value = std::move(stored);
    read.commit();
  });
  return value;
}

std::optional<Bytes> cache(const std::string& key) {
  const std::optional<std::string> value = storedValue(key);
  return value ? gunzip(*value, kCacheEntryLimit) : std::nullopt;
}

void writeCache(const std::string& key, std::string_view entry,
                const std::vector<std::pair<size_t, PackedPiece>>& known, const LineCounts& lines) {
  storeEntry(key, packEntry({entry}, known), lines);
}

std::optional<std::string> packEntry(const std::vector<std::string_view>& entry,
                                     const std::vector<std::pair<size_t, PackedPiece>>& known) {
  size_t size = 0;
  for (const std::string_view part : entry) size += part.size();
  // Header and body, less their separator.
  if (size > kCacheEntryLimit + 1) return {};
  return gzip(entry, kCacheValueLimit - 1, known);
}

void storeEntry(const std::string& key, const std::optional<std::string>& value,
                const LineCounts& lines) {
  if (!value) {
    saveLines(lines);
    return;
  }
  silently([&] {
    // A member gzip cut into pieces is stored in its pieces.
    const std::optional<PackedMember> member = packedMember(*value);
    auto db = open();
    if (!member && value->size() >= kSeparateDrop) {
      // The replaced value goes in a write of its own: its pages are then free
      // before the new value takes them, and need not be saved for a rollback
      // first. Meanwhile the entry is missing, which only costs a reader time.
      Transaction replace(*db, true);
      if (const std::optional<int64_t> row = rowOf(*db, key)) dropPieces(*db, piecesOf(*db, *row));
      Statement drop(db->handle(), "DELETE FROM cache WHERE k=?");
      drop.bind(1, key).run();
      replace.commit();
    }
    Transaction write(*db, true);
    // The pieces of the value replaced: those the new one holds stay as they
    // are, the rest go once the new pieces have taken their pages (so the
    // pages they free need no rollback copy).
    std::vector<ListedPiece> replaced;
    if (const std::optional<int64_t> row = rowOf(*db, key)) replaced = piecesOf(*db, *row);
    // A replaced key gets a new row number, so it counts as the newest.
    if (member) {
      const std::string listed = storePieces(*db, *member, replaced);
      Statement insert(db->handle(), "INSERT OR REPLACE INTO cache VALUES(?,?)");
      insert.bind(1, key).bindBlob(2, listed).run();
    } else {
      // The value is written into the row's pages directly, not copied into a record first.
      Statement insert(db->handle(), "INSERT OR REPLACE INTO cache VALUES(?,zeroblob(?))");
      insert.bind(1, key).bind(2, int64_t(value->size())).run();
      Blob(*db, "cache", "v", db->lastRow(), true).write(*value, 0);
    }
    insertLines(*db, lines);
    dropPieces(*db, replaced);
    constexpr const char* kOld =
        "FROM cache WHERE rowid NOT IN (SELECT rowid FROM cache ORDER BY rowid DESC LIMIT 8)";
    Statement oldest(db->handle(), (std::string("SELECT rowid ") + kOld).c_str());
    while (oldest.step()) dropPieces(*db, piecesOf(*db, oldest.number(0)));
    db->execute((std::string("DELETE ") + kOld).c_str());
    write.commit();
  });
}

LineCounts knownLines(const std::vector<File>& files) {
  // Every id asked for starts unknown; what the table knows fills it in.
  constexpr int64_t kUnknown = std::numeric_limits<int64_t>::min();
  LineCounts known;
  known.reserve(files.size());
  for (const File& file : files)
    if (file.Lines == 0) known.emplace(file.ID, kUnknown);
  silently([&] {
    auto db = open();
    Transaction read(*db, false);
    // A lookup costs about as much as reading four rows in order, so when the
    // question covers a good part of the table one pass over it is faster.
    // (Each bound on its own subquery is one index step, not a scan.)
    Statement span(db->handle(),
                   "SELECT coalesce((SELECT max(rowid) FROM blobs)-(SELECT min(rowid) FROM "
                   "blobs)+1,0)");
    const int64_t rows = span.step() ? span.number(0) : 0;
    if (static_cast<int64_t>(known.size()) * 4 >= rows) {
      Statement all(db->handle(), "SELECT id,lines FROM blobs");
      while (all.step())
        if (const auto hit = known.find(all.text(0)); hit != known.end())
          hit->second = all.number(1);
    } else {
      // In key order each lookup finds the index pages the previous one left warm.
      std::vector<LineCounts::value_type*> ids;
      ids.reserve(known.size());
      for (auto& entry : known) ids.push_back(&entry);
      std::sort(ids.begin(), ids.end(), [](auto* a, auto* b) { return a->first < b->first; });
      Statement lookup(db->handle(), "SELECT lines FROM blobs WHERE id=?");
      for (auto* entry : ids) {
        lookup.bind(1, entry->first);
        if (lookup.step()) entry->second = lookup.number(0);
        lookup.reset();
      }
    }
    read.commit();
  });
  std::erase_if(known, [](const auto& entry) { return entry.second == kUnknown; });
  return known;
}

void saveLines(const LineCounts& counts) {
  if (counts.empty()) return;
  silently([&] {
    auto db = open();
    Transaction write(*db, true);
    insertLines(*db, counts);
    write.commit();
  });
}

struct LineSaver::Work {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::pair<std::string, int64_t>> waiting;
  bool ending = false, kept = false;
  std::thread thread{[this] { run(); }};

  // Counts are stored in short writes, so that other writers never wait
  // long, and at most this often, as each write costs its syncs.
  static constexpr std::chrono::milliseconds kEvery{50};

  static void store(std::vector<std::pair<std::string, int64_t>>& rows) {
    LineCounts counts;
    for (const auto& [id, lines] : rows) counts.emplace(id, lines);
    saveLines(counts);
    rows.clear();
  }

  void run() {
    std::vector<std::pair<std::string, int64_t>> held;
    auto due = std::chrono::steady_clock::now() + kEvery;
    while (true) {
      {
        std::unique_lock guard(lock);
        changed.wait_until(guard, due, [&] { return ending; });
        for (auto& row : waiting) held.push_back(std::move(row));
        waiting.clear();
        if (ending) break;
      }
      if (!held.empty()) store(held);
      due = std::chrono::steady_clock::now() + kEvery;
    }
    if (kept) store(held);
  }

  void end(bool keep) {
    {
      const std::lock_guard guard(lock);
      ending = true;
      kept = keep;
      changed.notify_all();
    }
    thread.join();
  }
};

LineSaver::LineSaver() : work_(std::make_unique<Work>()) {}

LineSaver::~LineSaver() {
  if (work_) work_->end(false);
}

void LineSaver::add(const LineCounts& counts) {
  if (counts.empty()) return;
  const std::lock_guard guard(work_->lock);
  for (const auto& [id, lines] : counts) work_->waiting.emplace_back(id, lines);
  work_->changed.notify_all();
}

void LineSaver::keep() {
  work_->end(true);
  work_.reset();
}

namespace {

// The answer lives in the two integers that a database header keeps for its
// application (user_version at offset 60, application_id at 68): 63 bits of
// the binary's fingerprint and the answer's bit, written through SQLite in one
// transaction and read back with a single read of the header, lock-free:
// SQLite's start-up and the schema would cost every run half a millisecond.
// A header read while it is rewritten shows at worst halves of two answers,
// which match no fingerprint, and one that a broken-off write left behind is
// still true of its binary. Nothing else writes these integers, and
// compacting keeps them.
constexpr size_t kHeaderBytes = 100;
constexpr size_t kUserVersionAt = 60;
constexpr size_t kApplicationIdAt = 68;

uint64_t answerFor(uint64_t fingerprint, bool knows) {
  return (fingerprint << 1) | (knows ? 1 : 0);
}

uint32_t bigEndian(const unsigned char* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
         uint32_t(bytes[3]);
}

}  // namespace

std::optional<bool> knownNoLazyFetch(uint64_t fingerprint) {
  const std::string file = cachePath();
  if (file.empty()) return std::nullopt;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  unsigned char header[kHeaderBytes];
  const ssize_t read = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  // A database in write-ahead mode (format bytes 2) may keep a newer header
  // in its log.
  if (read != ssize_t(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0 ||
      header[18] != 1 || header[19] != 1)
    return std::nullopt;
  const uint64_t stored =
      uint64_t(bigEndian(header + kApplicationIdAt)) << 32 | bigEndian(header + kUserVersionAt);
  if (stored == 0 || stored >> 1 != answerFor(fingerprint, false) >> 1) return std::nullopt;
  return (stored & 1) != 0;
}

void saveNoLazyFetch(uint64_t fingerprint, bool knows) {
  silently([&] {
    const uint64_t answer = answerFor(fingerprint, knows);
    auto db = open();
    Transaction write(*db, true);
    const std::string sql =
        "PRAGMA application_id=" + std::to_string(int32_t(uint32_t(answer >> 32))) +
        ";PRAGMA user_version=" + std::to_string(int32_t(uint32_t(answer)));
    db->execute(sql.c_str());
    write.commit();
  });
}

void clearCache() {
  // Clearing leaves no journal file behind.
  try {
    auto db = openFile(Journal::Removed);
    db->execute("DELETE FROM cache;DELETE FROM pieces;DELETE FROM blobs;");
    db->execute("VACUUM");
  } catch (const DatabaseError& error) {
    // Nothing else would ever mend a file that is not a usable database: it
    // is replaced, together with any journal that would be played into the
    // new one. A busy or unwritable file is left as it is.
    if (!error.damaged()) return;
    const std::string path = cachePath();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
    silently([] { openFile(Journal::Removed); });
  } catch (...) {
  }
}
