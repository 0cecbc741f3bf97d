#pragma once
// Small repositories for the window tests, built with git on the fly with a
// fixed identity and date.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs git in `dir`; returns its standard output without the last line break.
inline QString git(const QString& dir, const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* who : {"AUTHOR", "COMMITTER"}) {
    env.insert(QStringLiteral("GIT_%1_NAME").arg(who), QStringLiteral("Ada Example"));
    env.insert(QStringLiteral("GIT_%1_EMAIL").arg(who), QStringLiteral("ada@example.com"));
    env.insert(QStringLiteral("GIT_%1_DATE").arg(who), QStringLiteral("1700000000 +0000"));
  }
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(dir);
  process.start(QStringLiteral("/usr/bin/git"), args);
  process.waitForFinished(-1);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline bool writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

// A repository at `root` with `commits` commits of one growing file; its
// canonical path.
inline QString makeRepo(const QString& root, int commits) {
  QDir().mkpath(root);
  git(root, {"init", "-q", "-b", "main"});
  for (int n = 0; n < commits; ++n) {
    writeFile(root + "/notes.txt", QByteArray("line\n").repeated(n + 1));
    git(root, {"add", "-A"});
    git(root, {"commit", "-q", "-m", QStringLiteral("change %1").arg(n)});
  }
  return QFileInfo(root).canonicalFilePath();
}

// A shallow clone of a three-commit repository, made under `folder`.
inline QString makeShallow(const QString& folder) {
  const QString origin = makeRepo(folder + "/origin", 3);
  const QString clone = folder + "/shallow";
  git(folder, {"clone", "-q", "--depth", "1", "file://" + origin, clone});
  return QFileInfo(clone).canonicalFilePath();
}

// An initialised repository without commits.
inline QString makeEmpty(const QString& root) {
  QDir().mkpath(root);
  git(root, {"init", "-q", "-b", "main"});
  return QFileInfo(root).canonicalFilePath();
}
