#pragma once
// The tests' one way to build git repositories on the fly: every git run
// gets no user or system configuration and a fixed identity and date. The
// gtest Repo fixture (fixture.h) is built on it; Qt tests use the QString
// forms at the end, which make whole repositories in a folder they own.

#include <cstdint>
#include <string>
#include <vector>

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

struct Signature {
  std::string name = "Ada Example";
  std::string email = "ada@example.com";
  int64_t date = 1700000000;  // seconds since 1970, UTC
};

// Runs a program with an argument list and environment; never through a shell.
Ran runProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& directory = "",
               const std::string& input = "");

// Runs git in `directory`, with `home` as HOME and the ceiling of repository
// discovery; as `who` at its date, or as the default identity at the present.
Ran runGit(const std::string& directory, const std::vector<std::string>& arguments, const std::string& home,
           const std::string& input = "", const Signature* who = nullptr);

// The helpers below commit as the default Signature, at its date.

// A repository at `root` with `commits` commits of one growing file; its canonical path.
std::string makeRepo(const std::string& root, int commits);
// A shallow clone of a three-commit repository, made under `folder`.
std::string makeShallow(const std::string& folder);
// An initialised repository without commits.
std::string makeEmpty(const std::string& root);
// Writes a file, making its folders.
bool writeFile(const std::string& path, const std::string& text);

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Runs git in `dir` as the default Signature; its output without the last line break.
inline QString git(const QString& dir, const QStringList& args) {
  std::vector<std::string> arguments;
  for (const QString& arg : args) arguments.push_back(arg.toStdString());
  const std::string home = QFileInfo(dir).absolutePath().toStdString();
  const Signature who;
  return QString::fromStdString(runGit(dir.toStdString(), arguments, home, "", &who).out).trimmed();
}
inline bool writeFile(const QString& path, const QByteArray& text) {
  return writeFile(path.toStdString(), text.toStdString());
}
inline QString makeRepo(const QString& root, int commits) {
  return QString::fromStdString(makeRepo(root.toStdString(), commits));
}
inline QString makeShallow(const QString& folder) {
  return QString::fromStdString(makeShallow(folder.toStdString()));
}
inline QString makeEmpty(const QString& root) { return QString::fromStdString(makeEmpty(root.toStdString())); }
// A repository at `root` with one commit of one file `name`, under `message`; false if it failed.
inline bool makeOneCommit(const QString& root, const QString& name, const QString& message) {
  if (!writeFile(root + QLatin1Char('/') + name, "one\n")) return false;
  git(root, {"init", "-q"});
  git(root, {"add", "."});
  git(root, {"commit", "-q", "-m", message});
  return !git(root, {"rev-parse", "HEAD"}).isEmpty();
}
#endif
