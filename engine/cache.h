#pragma once
// The analysis cache: "index.sqlite" in the support folder, holding the
// newest branch overviews (table `cache`, gzip values, at most 8 rows; a
// value compressed in pieces is kept as those pieces, a row each in `pieces`) and
// blob line counts (table `blobs`, about the newest 500000 ids), and whether
// the git binary of the last run knows --no-lazy-fetch (in the header). It only
// saves time: every failure is silent, reads then give nothing and writes do
// nothing, so the engine computes the answer instead; only clearing replaces
// a damaged file. Several engine processes may use the file at once.

#include "bytes.h"
#include "gzip.h"
#include "result.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Entries larger than this are not stored, and stored values that would
// inflate past it are not read.
inline constexpr size_t kCacheEntryLimit = 268435456;
// Compressed entries of this size or more are not stored.
inline constexpr size_t kCacheValueLimit = 33554432;

// Hash of an object id: its first digits already are uniformly spread.
struct IdHash {
  size_t operator()(std::string_view id) const noexcept {
    if (id.size() < sizeof(size_t)) return std::hash<std::string_view>()(id);
    size_t value;
    std::memcpy(&value, id.data(), sizeof value);
    return value ^ (value >> 29);
  }
};

// Line counts by blob id. The keys are views: of the files' ids for
// knownLines, of the caller's texts for saveLines.
using LineCounts = std::unordered_map<std::string_view, int64_t, IdHash>;

// Opens the file for the reads and writes to come, so that the first of them
// need not wait for it. Connections are used again in this run until one
// has written; from then on each closes once done.
void prepareCache();

// The overview entry stored under `key` (header, "\n", body), or nothing.
std::optional<Bytes> cache(const std::string& key);
// The same as it is stored, compressed (see gzip.h), or nothing.
std::optional<std::string> storedValue(const std::string& key);

// Cached line counts of the countable files (those whose `Lines` is 0), by blob id.
LineCounts knownLines(const std::vector<File>& files);

// Stores an overview entry (header, "\n", body) under `key`; the 8 newest entries stay.
// Pieces of an earlier value that `entry` holds at the given offsets are
// stored as they were compressed (see gzip.h). `lines` are saved with it, as
// saveLines saves them, in one write.
void writeCache(const std::string& key, std::string_view entry,
                const std::vector<std::pair<size_t, PackedPiece>>& known = {},
                const LineCounts& lines = {});
// The same in two steps, so that what the packing reads can go before the
// writing: the value an entry (given as parts to be joined) is stored as,
// nothing when it is too large; then storing it, and `lines` even without it.
std::optional<std::string> packEntry(const std::vector<std::string_view>& entry,
                                     const std::vector<std::pair<size_t, PackedPiece>>& known);
void storeEntry(const std::string& key, const std::optional<std::string>& value,
                const LineCounts& lines);

// Stores line counts by blob id; an id already stored keeps its count.
void saveLines(const LineCounts& counts);

// Line counts stored while more are still being counted, on a thread of its
// own: add() hands counts over at once; they are stored in short writes at
// most every 50 ms, so that other writers never wait long. keep() stores the
// rest and waits for it; gone without keep(), what it has not stored yet is
// dropped.
class LineSaver {
 public:
  LineSaver();
  ~LineSaver();
  LineSaver(const LineSaver&) = delete;
  LineSaver& operator=(const LineSaver&) = delete;
  void add(const LineCounts& counts);
  void keep();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// Whether the git binary with `fingerprint` (of its path and file stamp)
// knows --no-lazy-fetch, as the cache file remembers; nothing when it holds no
// answer for that binary. Read from the file's header alone, before any git
// runs and without SQLite's start-up; any doubt reads as no answer.
std::optional<bool> knownNoLazyFetch(uint64_t fingerprint);

// Remembers the answer for one binary, in place of the one before.
void saveNoLazyFetch(uint64_t fingerprint, bool knows);

// Empties the analysis tables and compacts the file; a file that is not a
// usable database is replaced by a fresh one.
void clearCache();

// The database file's path; "" when no home folder is known.
std::string cachePath();
