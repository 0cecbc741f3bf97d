#pragma once
// Database: one SQLite connection (RAII) with prepared statements and bound
// parameters only. Every error throws DatabaseError with SQLite's text and
// code; the cache above turns them into silence.

#include "failure.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

struct DatabaseError : Failure {
  DatabaseError(const std::string& message, int code) : Failure(message), code(code) {}
  int code;  // SQLite's primary result code
  // The file is no database at all, or a damaged one.
  bool damaged() const { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1; texts and blobs are copied by SQLite only if needed later.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, int64_t number);
  Statement& bindBlob(int index, std::string_view bytes);

  // Runs one step: true when a row is ready, false when done.
  bool step();
  // Runs to the end, ignoring rows.
  void run();
  // Clears bindings and rewinds for the next use.
  void reset();

  int64_t number(int column) const;
  std::string_view bytes(int column) const;
  std::string_view text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  // Opens (creating when missing) with the busy timeout that lets writers wait for each other.
  Database(const std::string& path, int busyMilliseconds);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs statements without parameters.
  void execute(const char* sql);
  sqlite3* handle() const { return db_; }
  // The row number the last insert on this connection gave.
  int64_t lastRow() const { return sqlite3_last_insert_rowid(db_); }
  // Whether this connection has inserted, changed or deleted any row.
  bool changedRows() const { return sqlite3_total_changes64(db_) != 0; }

 private:
  sqlite3* db_ = nullptr;
};

// A blob a row holds, read or written in place: a large value goes between
// the row's pages and the caller's buffer without a copy in between. A blob
// is written within its size (made with zeroblob).
class Blob {
 public:
  Blob(Database& db, const char* table, const char* column, int64_t row, bool writable);
  ~Blob();
  Blob(const Blob&) = delete;
  Blob& operator=(const Blob&) = delete;
  size_t size() const;
  // The whole blob.
  std::string read() const;
  // `size` bytes from `at` into `out`; they must lie within the blob.
  void read(char* out, size_t size, size_t at) const;
  // Moves to the same column of another row, without opening anew.
  void reopen(int64_t row);
  // Writes `bytes` at `at`, which must lie within the blob.
  void write(std::string_view bytes, size_t at);

 private:
  sqlite3* db_;
  sqlite3_blob* blob_ = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  // `immediate` takes the write lock at once, so two writers never deadlock.
  Transaction(Database& db, bool immediate);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};
