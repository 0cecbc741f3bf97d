/*
 * Builds throwaway git repositories, runs the engine as a separate process and reads back what it
 * printed or stored. A Repo works in a subfolder of its own TempDir, so everything goes when the
 * object does. Engine output passes through resultLine, which picks the last line, and then
 * through simdjson; sqlRows looks at a database file directly. Errors surface in different ways:
 * TempDir throws, the git and result helpers record a test failure and carry on, sqlRows returns
 * the error as a row, and tryGit and run leave the judgement to the caller.
 */
#include "fixture.h"

#include <gtest/gtest.h>
#include <simdjson.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp needs the six X's at the end and overwrites them in place, so the pattern must be a
  // writable buffer.
  std::string pattern = (fs::temp_directory_path() / "vistrel-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  // Resolves symbolic links, so the path equals what a program reports after resolving its own
  // folder.
  path_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave folders without permissions, and those could not be emptied. Each entry gets
  // its rights back before the iterator steps into it, so this has to precede remove_all. Errors
  // are dropped because a destructor must not throw.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string tessaryPath() { return TESSARY_PATH; }

Ran EngineHome::run(const std::vector<std::string>& arguments) const {
  return runProgram(tessaryPath(), arguments,
                    {"HOME=" + path(), "XDG_DATA_HOME=" + dataFolder(), "PATH=/usr/bin:/bin"});
}

// root_ is built from dir_, so dir_ must stay declared before it in the class.
Repo::Repo() : root_(dir_.path() + "/repo") {
  fs::create_directory(root_);
  // Naming the branch keeps the tests independent of git's configured default.
  git({"init", "-q", "-b", "main"});
}

Ran Repo::tryGit(const std::vector<std::string>& arguments, const std::string& input) const {
  return runGit(root_, arguments, dir_.path(), input);
}

std::string Repo::git(const std::vector<std::string>& arguments, const std::string& input) const {
  Ran ran = tryGit(arguments, input);
  // ADD_FAILURE does not stop the test, so the caller still receives whatever git printed,
  // possibly nothing.
  if (ran.status != 0) {
    std::string command;
    for (const auto& a : arguments) command += " " + a;
    ADD_FAILURE() << "git" << command << " failed: " << ran.err;
  }
  return ran.out;
}

void Repo::write(const std::string& path, const std::string& content) const {
  const fs::path full = fs::path(root_) / path;
  fs::create_directories(full.parent_path());
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // git runs. Binary mode keeps line endings as given.
  std::ofstream(full, std::ios::binary) << content;
}

void Repo::remove(const std::string& path) const { fs::remove(fs::path(root_) / path); }

std::string Repo::commit(const std::string& message, const Signature& who) const {
  // -A stages deletions as well, so a file taken away with remove() leaves the next commit.
  git({"add", "-A"});
  // Calls runGit directly because tryGit cannot pass a signature. --allow-empty lets a commit
  // without changes succeed. After a failure, head() still gives the previous commit.
  const Ran ran =
      runGit(root_, {"commit", "-q", "--allow-empty", "--no-verify", "-m", message}, dir_.path(), "", &who);
  if (ran.status != 0) ADD_FAILURE() << "commit failed: " << ran.err;
  return head();
}

std::string Repo::head() const {
  std::string id = git({"rev-parse", "HEAD"});
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

void Repo::fastImport(const std::string& stream) const {
  // fast-import moves branches but touches neither index nor work tree. A later commit() on the
  // same branch would therefore record the imported files as deleted unless they are checked out
  // first.
  git({"fast-import", "--quiet"}, stream);
}

std::string resultLine(const std::string& out) {
  std::string line = out;
  // The final line feed goes first, or rfind would stop at it and return nothing: "a\nb\n" becomes
  // "a\nb" and then "b".
  if (!line.empty() && line.back() == '\n') line.pop_back();
  const auto newline = line.rfind('\n');
  return newline == std::string::npos ? line : line.substr(newline + 1);
}

std::string resultText(const std::string& out, const char* key) {
  simdjson::dom::parser parser;
  const std::string line = resultLine(out);
  std::string_view value;
  // A parse error, a missing key and a value that is no text all end up in this one error code.
  const auto error = parser.parse(line)[key].get_string().get(value);
  if (error) {
    ADD_FAILURE() << "no text " << key << " in " << line.substr(0, 300);
    return {};
  }
  // The view points into the parser's memory, which ends with this function, so the text is
  // copied.
  return std::string(value);
}

std::vector<std::string> sqlRows(const std::string& database, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  // Without the create flag a missing file is an error instead of a new empty database.
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + (db ? sqlite3_errmsg(db) : "open"));
    // SQLite wants the handle closed even after a failed open; closing null does nothing.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  } else {
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        if (c) row += '|';
        const auto* text = sqlite3_column_text(statement, c);
        // NULL becomes empty text and so looks the same as an empty string.
        row += text ? reinterpret_cast<const char*>(text) : "";
      }
      rows.push_back(row);
    }
    // An error midway is added after the rows already read, so check the last row too.
    if (status != SQLITE_DONE) rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  }
  // The statement has to go before the connection, which sqlite3_close refuses to close while one
  // is open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

namespace {

// The field `key` of the result line; false when it is absent (a test failure) or null.
bool resultField(simdjson::dom::parser& parser, const std::string& out, const char* key,
                 simdjson::dom::element& field) {
  const std::string line = resultLine(out);
  // The element refers to memory of the caller's parser, so that parser must outlive every use of
  // the field.
  if (parser.parse(line)[key].get(field)) {
    ADD_FAILURE() << "no field " << key << " in " << line.substr(0, 300);
    return false;
  }
  return !field.is_null();
}

}  // namespace

std::optional<std::vector<Record>> resultRecords(const std::string& out, const char* key) {
  simdjson::dom::parser parser;
  simdjson::dom::element field;
  if (!resultField(parser, out, key, field)) return std::nullopt;
  std::vector<Record> records;
  for (simdjson::dom::element item : field.get_array()) {
    Record record;
    for (auto [name, value] : item.get_object()) {
      // Strings are stored decoded and integers in decimal; anything else becomes compact JSON,
      // such as true or [1,2]. A null value therefore reads "null", like the text of that
      // spelling.
      if (value.is_string())
        record[std::string(name)] = std::string(std::string_view(value.get_string()));
      else if (value.is_int64())
        record[std::string(name)] = std::to_string(int64_t(value.get_int64()));
      else
        record[std::string(name)] = simdjson::minify(value);
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::optional<std::vector<std::string>> resultTexts(const std::string& out, const char* key) {
  simdjson::dom::parser parser;
  simdjson::dom::element field;
  if (!resultField(parser, out, key, field)) return std::nullopt;
  std::vector<std::string> texts;
  // An item that is not a string throws here; it is not skipped.
  for (simdjson::dom::element item : field.get_array())
    texts.emplace_back(std::string_view(item.get_string()));
  return texts;
}

std::string gitAt(const std::string& root, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"-C", root};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // The exit status is dropped, so a failing git shows only as missing output.
  return trimmed(runProgram("/usr/bin/git", all, {"PATH=/usr/bin:/bin", "GIT_CONFIG_NOSYSTEM=1"}).out);
}

std::string Repo::headOf(const std::string& root) { return gitAt(root, {"rev-parse", "HEAD"}); }
