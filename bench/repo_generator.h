/*
 * Composes the whole history in memory as a fast-import stream, then lets git import it and check
 * it out. Every choice is drawn from one number sequence with a fixed start, so the order of the
 * draws is part of the result: adding or moving one changes the history after it. A marker file
 * written last tells later calls that the folder is complete.
 */
#pragma once
// A synthetic repository for benchmarks: a linear history of `commits` commits
// by 40 authors over 2000 files in 100 folders, each commit changing one to
// five files, written with one `git fast-import`. Deterministic: the same
// count gives the same history. Built once per folder and reused.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdint>
#include <stdexcept>

inline QString generatedRepository(const QString& folder, int commits) {
  const QString root = folder + QStringLiteral("/history-%1").arg(commits);
  if (QFile::exists(root + "/.git/generated")) return root;
  // A folder without the marker may be left from a run that stopped midway, so it is built anew.
  QDir(root).removeRecursively();
  QDir().mkpath(root);

  const auto git = [&](const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(root);
    process.start("/usr/bin/git", arguments);
    process.write(input);
    // Closing the channel gives git the end of its input, which fast-import reads up to.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
      throw std::runtime_error("git failed: " + process.readAllStandardError().toStdString());
  };
  git({"init", "-q", "-b", "main"});

  QByteArray stream;
  uint64_t state = 0x9e3779b97f4a7c15u;
  const auto next = [&](uint64_t bound) {
    // Unsigned overflow wraps and is part of the sequence. The low bits of such a generator repeat
    // quickly, so the upper 31 are used.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % bound;
  };
  const int64_t start = 1500000000;
  for (int n = 1; n <= commits; ++n) {
    const uint64_t author = next(40);
    // Commits lie ten minutes apart: the first is at 1500000600.
    const QByteArray who = "Author " + QByteArray::number(author) + " <dev" +
                           QByteArray::number(author) + "@example.com> " +
                           QByteArray::number(start + int64_t(n) * 600) + " +0000\n";
    const QByteArray message = "Change " + QByteArray::number(n) + " in area " +
                               QByteArray::number(next(100)) + "\n";
    stream += "commit refs/heads/main\nmark :" + QByteArray::number(n) + "\nauthor " + who +
              "committer " + who + "data " + QByteArray::number(message.size()) + "\n" + message;
    // The first commit has no parent; each later one names the mark before it.
    if (n > 1) stream += "from :" + QByteArray::number(n - 1) + "\n";
    const uint64_t touched = 1 + next(5);
    for (uint64_t t = 0; t < touched; ++t) {
      const uint64_t file = next(2000);
      // The path follows from the number alone, so a file keeps its name across commits: 205 is
      // src/area5/module205.go.
      const QByteArray path = "src/area" + QByteArray::number(file % 100) + "/module" +
                              QByteArray::number(file) + (file % 3 ? ".go" : ".ts");
      QByteArray content;
      const uint64_t lines = 5 + next(30);
      for (uint64_t l = 0; l < lines; ++l)
        content += "line " + QByteArray::number(l) + " of " + QByteArray::number(next(7)) + "\n";
      stream += "M 100644 inline " + path + "\ndata " + QByteArray::number(content.size()) + "\n" +
                content + "\n";
    }
    stream += "\n";
  }
  git({"fast-import", "--quiet"}, stream);
  // fast-import writes objects and refs only; the reset fills the index and the work tree.
  git({"reset", "-q", "--hard", "main"});
  QFile marker(root + "/.git/generated");
  marker.open(QIODevice::WriteOnly);
  return root;
}
