#include "core/runner.h"

#include "core/decode.h"
#include "core/progress_reader.h"
#include "core/thread_pools.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

// How long a read waits before it looks at the task again.
constexpr int kPollMilliseconds = 20;
// The capacity asked for the engine's output pipe (the usual limit for
// unprivileged processes).
constexpr int kPipeBytes = 1 << 20;
// Answers this long are freed on a worker.
constexpr qsizetype kReleaseAside = 1 << 20;

QMutex& pathLock() {
  static QMutex lock;
  return lock;
}

QString& overridePath() {
  static QString path;
  return path;
}

void stop(QProcess& process) {
  process.kill();
  process.waitForFinished(-1);
}

}  // namespace

QString enginePath() {
  const QMutexLocker locker(&pathLock());
  if (!overridePath().isEmpty()) return overridePath();
  // Worked out once, under the lock: runs start from many threads.
  static const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tessary");
  return beside;
}

void setEnginePath(const QString& path) {
  const QMutexLocker locker(&pathLock());
  overridePath() = path;
}

QByteArray run(const QStringList& arguments, const Task& task, const ProgressCallback& progress,
               const std::function<void(qsizetype)>& arrived) {
  if (task.isCancelled()) throw Error::cancellation();

  QProcess process;
  process.setProgram(enginePath());
  process.setArguments(arguments);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  // A long answer passes a pipe of the default 64 KB in hundreds of round
  // trips; a larger one lets the engine write on while this side reads.
  process.setChildProcessModifier([] { ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes); });
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(-1)) throw Error::launch(int(process.error()), process.errorString());

  ProgressReader reader([&](const QString& text) {
    if (progress) progress(text);
  });
  // Waiting for standard output also reads standard error into its own
  // buffer, so a chatty engine never blocks on either pipe.
  while (true) {
    if (task.isCancelled()) {
      stop(process);
      throw Error::cancellation();
    }
    if (process.bytesAvailable() > 0 || process.waitForReadyRead(kPollMilliseconds)) {
      reader.feed(process.readAllStandardOutput());
      if (arrived) arrived(reader.size());
      continue;
    }
    if (process.state() == QProcess::NotRunning) break;
  }
  process.waitForFinished(-1);
  reader.feed(process.readAllStandardOutput());
  const QByteArray error = process.readAllStandardError();

  if (task.isCancelled()) throw Error::cancellation();
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return reader.takeRest();
  // Invalid bytes become U+FFFD; nothing is trimmed.
  throw Error::engine(QString::fromUtf8(error));
}

Fetched fetchHeld(const QStringList& arguments, const Task& task, const ProgressCallback& progress) {
  struct Spent {
    DecodeRoom room;
    QByteArray output;
  };
  auto spent = std::make_shared<Spent>();
  spent->output =
      run(arguments, task, progress, [room = &spent->room](qsizetype bytes) { room->arrived(bytes); });
  if (task.isCancelled()) throw Error::cancellation();
  Report report = decodeReport(spent->output, spent->room);
  if (spent->output.size() < kReleaseAside) return {std::move(report), nullptr};
  return {std::move(report), std::move(spent)};
}

Report fetch(const QStringList& arguments, const Task& task, const ProgressCallback& progress) {
  Fetched fetched = fetchHeld(arguments, task, progress);
  // Freeing a long answer and its parse buffers takes tens of milliseconds,
  // which the report need not wait for.
  releaseAside(std::move(fetched.held));
  return std::move(fetched.report);
}
