// The engine runner against small stand-in engines written as shell scripts.
#include "core_app.h"

#include "core/progress_reader.h"
#include "core/runner.h"

#include <QFile>

#include <csignal>
#include <fstream>
#include <future>
#include <thread>

namespace {

// A stand-in engine: the given shell script, made executable.
class StandIn {
 public:
  explicit StandIn(const std::string& body) : path_(dir_.path() + "/tessary") {
    // The temporary stream closes at the end of this statement. The script must be fully written
    // and closed before it is run, since a file still open for writing may not be executable.
    std::ofstream(path_) << "#!/bin/sh\n" << body << "\n";
    QFile::setPermissions(QString::fromStdString(path_),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnginePath(QString::fromStdString(path_));
  }
  // Clears the path before the folder goes, so a later test does not inherit the path of a removed
  // script.
  ~StandIn() { setEnginePath({}); }
  std::string folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string path_;
};

struct Outcome {
  QByteArray out;
  QStringList progress;
  std::optional<Error> error;
};

Outcome runWith(const QStringList& arguments = {"overview"}, const Task& task = {}) {
  Outcome outcome;
  try {
    // When run() throws, out stays empty but progress keeps the texts that arrived before the
    // failure.
    outcome.out = run(arguments, task, [&](const QString& text) { outcome.progress.append(text); });
  } catch (const Error& error) {
    outcome.error = error;
  }
  return outcome;
}

TEST(ProgressReader, TakesOnlyProgressLinesAtTheHead) {
  struct Case {
    QByteArray output;
    QStringList progress;
    QByteArray rest;
  };
  // At the head, a line with the progress prefix is taken out even when it yields no text, as with
  // a number or a second key. The first other line ends the head, so the "late" line stays in the
  // rest.
  const Case cases[] = {
      {"{\"progress\":\"A\"}\n{\"progress\":\"B\"}\n{\"Root\":\"r\"}\n", {"A", "B"}, "{\"Root\":\"r\"}\n"},
      {"{\"progress\":5}\n{\"Root\":1}\n", {}, "{\"Root\":1}\n"},
      {"{\"progress\":\"A\",\"x\":1}\n", {}, ""},
      {"{\"progress\" : \"A\"}\n{\"progress\"}\n", {"A"}, ""},
      {"{\"progress\":\"A\"}{\"Root\":1}\n", {}, ""},
      {"{\"Root\":1}\n{\"progress\":\"late\"}\n", {}, "{\"Root\":1}\n{\"progress\":\"late\"}\n"},
      {"/tmp/Demo-Duzez-1\n", {}, "/tmp/Demo-Duzez-1\n"},
      {"{\"progress\":\"Reading commit history\xe2\x80\xa6\"}\n", {QString::fromUtf8("Reading commit history…")}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    // The result must not depend on how reads cut the output. Single bytes split the prefix, the
    // line breaks and the three-byte ellipsis.
    for (const qsizetype piece : {qsizetype(1), qsizetype(5), qsizetype(1000)}) {
      QStringList seen;
      ProgressReader reader([&](const QString& text) { seen.append(text); });
      for (qsizetype at = 0; at < c.output.size(); at += piece) reader.feed(c.output.mid(at, piece));
      EXPECT_EQ(seen, c.progress) << c.output.constData() << " in pieces of " << piece;
      EXPECT_EQ(reader.rest(), c.rest) << c.output.constData() << " in pieces of " << piece;
      // Taken whole, with the room behind it that the decoder reads into.
      const QByteArray taken = reader.takeRest();
      EXPECT_EQ(taken, c.rest) << c.output.constData() << " in pieces of " << piece;
      EXPECT_GE(taken.capacity() - taken.size(), 64) << c.output.constData();
    }
  }
  // Long outputs grow their buffer ahead of the reads; every byte stays.
  QByteArray answer(12 << 20, 'x');
  // Plants a changing letter every 4093 bytes (a, l, w, h and so on), so a block that is lost,
  // repeated or moved shows up in the comparison.
  for (qsizetype at = 0; at < answer.size(); at += 4093) answer[at] = char('a' + at % 26);
  for (const QByteArray& head : {QByteArray(), QByteArray("{\"progress\":\"A\"}\n")}) {
    // Reads of 1 MiB, reads of one byte over 3 MiB, which do not divide the output evenly, and the
    // whole output in one read.
    for (const qsizetype piece : {qsizetype(1) << 20, (qsizetype(3) << 20) + 1, qsizetype(12) << 20}) {
      const QByteArray output = head + answer;
      ProgressReader reader([](const QString&) {});
      for (qsizetype at = 0; at < output.size(); at += piece) reader.feed(output.mid(at, piece));
      // The size counts everything fed in, the progress line included, while takeRest() returns
      // only the answer.
      EXPECT_EQ(reader.size(), output.size()) << piece;
      const QByteArray taken = reader.takeRest();
      EXPECT_TRUE(taken == answer) << piece << " after " << head.size();
      EXPECT_GE(taken.capacity() - taken.size(), 64) << piece;
    }
  }
}

TEST(Runner, ReturnsWhatFollowsTheProgressLines) {
  struct Case {
    const char* script;
    QStringList progress;
    QByteArray out;
  };
  const Case cases[] = {
      {"printf ''", {}, ""},
      {"printf '{\"progress\":\"A\"}\\n{\"progress\":\"B\"}\\n{\"Root\":\"r\"}\\n'", {"A", "B"}, "{\"Root\":\"r\"}\n"},
      // The first line arrives in two writes, split inside its prefix.
      {"printf '{\"prog'; sleep 0.2; printf 'ress\":\"A\"}\\n'; sleep 0.2; printf '{\"R'; printf 'oot\":1}\\n'",
       {"A"}, "{\"Root\":1}\n"},
      {"printf '{\"progress\":5}\\n{\"Root\":1}\\n'", {}, "{\"Root\":1}\n"},
      {"echo \"$1|$2|$3\"", {}, "overview|/r|\n"},
  };
  for (const Case& c : cases) {
    StandIn engine(c.script);
    const Outcome outcome = runWith({"overview", "/r", ""});
    // The message reads the error only when the assertion fails, which is exactly when there is
    // one.
    ASSERT_FALSE(outcome.error) << c.script << ": " << outcome.error->description.toStdString();
    EXPECT_EQ(outcome.progress, c.progress) << c.script;
    EXPECT_EQ(outcome.out, c.out) << c.script;
  }
}

TEST(Runner, RaisesTheEngineErrorWithItsExactText) {
  struct Case {
    const char* script;
    QString description;
    QStringList progress;
  };
  // The description is the text of the error stream with its spaces and line breaks kept; a byte
  // that is not UTF-8 becomes U+FFFD. Exit 3 and death by a signal both report code 1, and
  // standard output does not leak into the text.
  const Case cases[] = {
      {"printf 'Invalid object\\n' >&2; exit 1", "Invalid object\n", {}},
      {"printf '{\"progress\":\"A\"}\\n'; printf '  two\\n\\nlines  ' >&2; exit 1", "  two\n\nlines  ", {"A"}},
      {"printf 'bad \\377 byte\\n' >&2; exit 1", QString::fromUtf8("bad \xef\xbf\xbd byte\n"), {}},
      {"printf '{\"Root\":1}\\n'; exit 3", "", {}},
      {"kill -9 $$", "", {}},
  };
  for (const Case& c : cases) {
    StandIn engine(c.script);
    const Outcome outcome = runWith();
    ASSERT_TRUE(outcome.error) << c.script;
    EXPECT_EQ(outcome.error->kind, Error::Kind::Engine) << c.script;
    EXPECT_EQ(outcome.error->domain, "Tessary");
    EXPECT_EQ(outcome.error->code, 1);
    EXPECT_EQ(outcome.error->description, c.description) << c.script;
    EXPECT_EQ(outcome.progress, c.progress) << c.script;
  }
}

TEST(Runner, RaisesTheLaunchFailureOfAMissingEngine) {
  const TempDir dir;
  setEnginePath(QString::fromStdString(dir.path() + "/tessary"));
  const Outcome outcome = runWith();
  // Cleared before the assertions, because a failing ASSERT returns at once and would leave the
  // path set for later tests.
  setEnginePath({});
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->kind, Error::Kind::Launch);
  EXPECT_FALSE(outcome.error->description.isEmpty());
}

TEST(Runner, CancelledBeforeLaunchStartsNothing) {
  // The script would leave a file beside itself, so the missing file below shows that it never
  // ran.
  StandIn engine("touch \"$(dirname \"$0\")/ran\"");
  Task task;
  task.cancel();
  const Outcome outcome = runWith({"clear"}, task);
  ASSERT_TRUE(outcome.error);
  EXPECT_TRUE(outcome.error->cancelled());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(engine.folder() + "/ran")));
}

TEST(Runner, CancelledWhileRunningEndsTheEngine) {
  // The pid is written before the progress line, so the file is complete once progress arrives.
  // exec keeps the same pid, so the process checked at the end is the sleep itself.
  StandIn engine("echo $$ > \"$(dirname \"$0\")/pid\"\n"
                 "printf '{\"progress\":\"A\"}\\n'\n"
                 "printf 'failing\\n' >&2\n"
                 "exec sleep 600");
  Task task;
  std::promise<void> started;
  std::optional<Error> error;
  QStringList progress;
  std::thread worker([&] {
    try {
      run({"overview"}, task, [&](const QString& text) {
        progress.append(text);
        // A promise takes its value only once; the script must go on printing exactly one progress
        // line.
        started.set_value();
      });
    } catch (const Error& e) {
      error = e;
    }
  });
  // Waiting for the progress line makes sure that the cancel meets a running engine and not one
  // still to be launched.
  started.get_future().wait();
  task.cancel();
  // The worker writes error and progress without a lock, so they may be read only after the join.
  worker.join();
  ASSERT_TRUE(error);
  // The script also wrote to its error stream, yet the cancellation is what gets reported.
  EXPECT_TRUE(error->cancelled()) << error->description.toStdString();
  EXPECT_EQ(progress, QStringList{"A"});
  std::ifstream file(engine.folder() + "/pid");
  pid_t pid = 0;
  file >> pid;
  ASSERT_GT(pid, 0);
  // Signal 0 delivers nothing and only asks whether the process exists. One that ended but was
  // never waited for would still count as existing.
  EXPECT_NE(::kill(pid, 0), 0) << "the engine still runs";
}

TEST(Runner, DrainsLargeOutputAndErrorTogether) {
  // Both streams far beyond a pipe's buffer, written at the same time.
  const char* both = "( head -c 20000000 /dev/zero | tr '\\0' e >&2 ) & "
                     "head -c 30000000 /dev/zero | tr '\\0' o; wait; exit ";
  {
    // Reading one stream to its end before the other would hang: the script blocks once the unread
    // pipe is full. Its wait keeps it from exiting before the background writer is done.
    StandIn engine(std::string(both) + "0");
    const Outcome outcome = runWith();
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.out.size(), 30000000);
    EXPECT_EQ(outcome.out.count('o'), 30000000);
  }
  {
    StandIn engine(std::string(both) + "1");
    const Outcome outcome = runWith();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->description.size(), 20000000);
  }
}

TEST(Runner, RunsSeveralRequestsAtOnce) {
  // The sleep makes the four runs overlap, and each echoes its own number, so answers that got
  // mixed up would show.
  StandIn engine("sleep 0.3; echo \"$2\"");
  std::vector<std::future<QByteArray>> answers;
  for (int i = 0; i < 4; ++i)
    answers.push_back(std::async(std::launch::async, [i] { return run({"x", QString::number(i)}); }));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(answers[size_t(i)].get(), QByteArray::number(i) + "\n");
}

TEST(Runner, FindsTheEngineBesideTheExecutable) {
  EXPECT_EQ(enginePath(), QCoreApplication::applicationDirPath() + "/tessary");
  EXPECT_TRUE(QFile::exists(enginePath()));
}

}  // namespace
