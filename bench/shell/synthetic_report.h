#pragma once
// A large report made up in memory for benchmarks: `commits` commits newest
// first with 40-digit ids, messages of a few words and one of 200 authors, and
// `files` tracked files in nested folders. Same seed, same report.

#include "core/records.h"

#include <QString>

#include <random>

inline Report syntheticReport(int commits, int files) {
  static const char* const words[] = {
      "fix",     "add",    "remove", "parser",  "cache",   "window", "render", "index",
      "refactor", "update", "tests",  "docs",    "release", "bump",   "merge",  "branch",
      "timeline", "search", "owner",  "hotspot", "graph",   "module", "import", "config"};
  static const char* const exts[] = {".cpp", ".h", ".py", ".ts", ".go", ".md", ".json"};
  std::mt19937 rng(12345);
  const auto pick = [&](int n) { return int(rng() % unsigned(n)); };

  Report r;
  r.Root = "/tmp/synthetic";
  r.Branch = "main";
  r.Files.reserve(files);
  for (int i = 0; i < files; ++i) {
    const QString path = QString("src/%1/part%2/%3_%4%5")
                             .arg(words[pick(24)])
                             .arg(pick(40))
                             .arg(words[pick(24)])
                             .arg(i)
                             .arg(exts[pick(7)]);
    r.Files.append(File{path, QString::number(i, 16).rightJustified(40, '0'), 1000, 40});
  }
  r.Commits.reserve(commits);
  for (int i = 0; i < commits; ++i) {
    QString message = QString(words[pick(24)]);
    message[0] = message[0].toUpper();
    for (int w = 2 + pick(6); w > 0; --w) message += ' ' + QString(words[pick(24)]);
    QString hash;
    for (int d = 0; d < 40; ++d) hash += QChar("0123456789abcdef"[pick(16)]);
    r.Commits.append(Commit{hash, QString("Author %1").arg(pick(200)), message, {},
                            1700000000 - i * 600, {}});
  }
  return r;
}
