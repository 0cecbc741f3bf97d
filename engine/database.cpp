/*
 * Wraps SQLite's C interface in objects that own one handle apiece and turn a failed call into a
 * DatabaseError. Statements, blobs and transactions borrow the connection of a Database, which
 * must stay in place while they are used. A statement is bound, stepped, read between steps, and
 * reset before it is bound again. Destructors throw nothing, so an error while rolling back goes
 * unreported.
 */
#include "database.h"

#include <limits>

namespace {

// Must follow the failed call directly, since SQLite keeps only the latest error of a connection.
// The low byte of an extended code is the primary one: 266 (a failed read) & 0xff gives 10,
// SQLITE_IOERR.
[[noreturn]] void fail(sqlite3* db) {
  throw DatabaseError(sqlite3_errmsg(db), sqlite3_extended_errcode(db) & 0xff);
}

// Settings for the whole process, taken before SQLite starts (it refuses them
// later, harmlessly). What SQLite prepares up front is paid by every run that
// opens the cache, however little it reads: nothing here reads SQLite's memory
// statistics, which cost a lock on every allocation, and a page cache that
// first reserves twenty pages at once touches more memory than a short lookup
// reads.
void configure() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) fail(db);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer and not a copy, so the text must stay unchanged
  // until the statement is reset or bound anew. A view whose data is null binds SQL NULL, not an
  // empty text.
  if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC,
                          SQLITE_UTF8) != SQLITE_OK)
    fail(db_);
  return *this;
}

Statement& Statement::bind(int index, int64_t number) {
  if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) fail(db_);
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_STATIC) !=
      SQLITE_OK)
    fail(db_);
  return *this;
}

bool Statement::step() {
  const int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  fail(db_);
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The status is ignored because it repeats the error of the last step, which step() has already
  // thrown. Resetting alone would keep the old bindings and their pointers.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int64_t Statement::number(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view Statement::bytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  // Asked after the pointer, so that the size belongs to the form just fetched. The view lasts
  // until the next step or reset.
  const int size = sqlite3_column_bytes(statement_, column);
  if (!data || size <= 0) return {};
  return {static_cast<const char*>(data), static_cast<size_t>(size)};
}

std::string_view Statement::text(int column) const {
  const unsigned char* data = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (!data || size <= 0) return {};
  return {reinterpret_cast<const char*>(data), static_cast<size_t>(size)};
}

Database::Database(const std::string& path, int busyMilliseconds) {
  configure();
  const int status =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (status != SQLITE_OK) {
    // SQLite can hand out a connection even when opening fails; it holds the message, copied here
    // first, and must be closed by hand, as the destructor of a half-built object never runs.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close_v2(db_);
    throw DatabaseError(message, status & 0xff);
  }
  sqlite3_busy_timeout(db_, busyMilliseconds);
}

Database::~Database() { sqlite3_close_v2(db_); }

void Database::execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
}

Blob::Blob(Database& db, const char* table, const char* column, int64_t row, bool writable)
    : db_(db.handle()) {
  if (sqlite3_blob_open(db_, "main", table, column, row, writable, &blob_) != SQLITE_OK) fail(db_);
}

Blob::~Blob() { sqlite3_blob_close(blob_); }

size_t Blob::size() const { return size_t(sqlite3_blob_bytes(blob_)); }

std::string Blob::read() const {
  std::string bytes(size(), '\0');
  read(bytes.data(), bytes.size(), 0);
  return bytes;
}

void Blob::read(char* out, size_t size, size_t at) const {
  if (size > size_t(std::numeric_limits<int>::max()) ||
      at > size_t(std::numeric_limits<int>::max()) ||
      sqlite3_blob_read(blob_, out, int(size), int(at)) != SQLITE_OK)
    fail(db_);
}

void Blob::reopen(int64_t row) {
  // A failed move leaves the handle aborted, so later reads and writes through it fail too.
  if (sqlite3_blob_reopen(blob_, row) != SQLITE_OK) fail(db_);
}

void Blob::write(std::string_view bytes, size_t at) {
  if (bytes.size() > size_t(std::numeric_limits<int>::max()) ||
      at > size_t(std::numeric_limits<int>::max()) ||
      sqlite3_blob_write(blob_, bytes.data(), int(bytes.size()), int(at)) != SQLITE_OK)
    fail(db_);
}

Transaction::Transaction(Database& db, bool immediate) : db_(db) {
  db.execute(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  // Calls SQLite directly and drops the status, because execute() could throw while another
  // exception unwinds the stack.
  if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  db_.execute("COMMIT");
  // Cleared only after COMMIT succeeded: one refused as busy leaves the transaction for the
  // destructor to roll back.
  open_ = false;
}
