#pragma once
// Test fixtures: temporary folders, small repositories built with git on the
// fly, and the real tessary program run as a process with its own home.

#include "git_repo.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A folder removed with everything in it when the value goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A home folder for the engine, so nothing touches the user's own data.
class EngineHome {
 public:
  // Runs build/bin/tessary with HOME and XDG_DATA_HOME inside this home.
  Ran run(const std::vector<std::string>& arguments) const;
  std::string dataFolder() const { return home_.path() + "/data"; }
  std::string supportFolder() const { return dataFolder() + "/Vistrel"; }
  std::string database() const { return supportFolder() + "/index.sqlite"; }
  const std::string& path() const { return home_.path(); }

 private:
  TempDir home_;
};

// A repository in a temporary folder, built commit by commit.
class Repo {
 public:
  Repo();
  const std::string& root() const { return root_; }

  // Runs git in the repository with a fixed, isolated environment; fails the test on error.
  std::string git(const std::vector<std::string>& arguments, const std::string& input = "") const;
  // The same without failing the test.
  Ran tryGit(const std::vector<std::string>& arguments, const std::string& input = "") const;

  void write(const std::string& path, const std::string& content) const;
  void remove(const std::string& path) const;
  // Stages everything and commits it; returns the commit id.
  std::string commit(const std::string& message, const Signature& who = {}) const;
  std::string head() const;
  // Feeds a "git fast-import" stream; fails the test on error.
  void fastImport(const std::string& stream) const;
  // The commit at HEAD of any repository folder, such as the demo's.
  static std::string headOf(const std::string& root);

 private:
  TempDir dir_;
  std::string root_;
};

// Runs git in any repository folder (such as the demo's); its output, trimmed of line feeds.
std::string gitAt(const std::string& root, const std::vector<std::string>& arguments);

// The path of the engine under test.
std::string tessaryPath();

// The id of a commit or object; a helper for tests that need many of them.
inline std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The last line of an engine answer (the result), without its line feed.
std::string resultLine(const std::string& out);
// A text field of the result line, decoded; fails the test when absent.
std::string resultText(const std::string& out, const char* key = "Text");

// Rows of one SQL query on a database file, each row's columns joined by "|";
// {"error: …"} when the file cannot be read.
std::vector<std::string> sqlRows(const std::string& database, const std::string& sql);
// One record of a result array: each key with its value as text (numbers in decimal).
using Record = std::map<std::string, std::string>;
// An array field of the result line as records, or none when it is null.
std::optional<std::vector<Record>> resultRecords(const std::string& out, const char* key);
// An array-of-texts field of the result line, or none when it is null.
std::optional<std::vector<std::string>> resultTexts(const std::string& out, const char* key);
