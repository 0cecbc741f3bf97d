#pragma once
// The application's only way to the engine. run() starts one tessary process
// with an argument list (never a shell), hands each progress line on as it
// arrives, drains standard output and standard error together so neither can
// block, and returns what follows the progress lines. fetch() decodes that
// into a Report and frees a long answer on a worker; fetchHeld() leaves that
// answer to the caller, to be freed once other work is done. All block the calling
// thread: call them off the main thread. They throw Error: cancellation when
// the task is cancelled (the process is killed), the launch failure, or the
// engine error (domain "Tessary", code 1, standard error as its description).
// Any number may run at once.

#include "core/error.h"
#include "core/records.h"
#include "core/task.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

using ProgressCallback = std::function<void(const QString&)>;

// tessary beside the application's executable, unless overridden.
QString enginePath();
// Points every later run at another program; "" restores the default.
void setEnginePath(const QString& path);

// `arrived`, when given, hears the answer's length after each read.
QByteArray run(const QStringList& arguments, const Task& task = {},
               const ProgressCallback& progress = {},
               const std::function<void(qsizetype)>& arrived = {});
Report fetch(const QStringList& arguments, const Task& task = {},
             const ProgressCallback& progress = {});

// A report with what its long answer still holds (the bytes and the parse
// buffers), freed when `held` goes; null for a short answer, already freed.
struct Fetched {
  Report report;
  std::shared_ptr<void> held;
};
Fetched fetchHeld(const QStringList& arguments, const Task& task = {},
                  const ProgressCallback& progress = {});
