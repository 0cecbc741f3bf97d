/*
 * Runs small system programs through Child and checks what comes back through the pipes, how an
 * ending is reported and what happens when a start fails. A Child is built from a Spawn, the input
 * text and the modes for output and errors. The tests then take its output with readAll or through
 * a Reader, call wait for the status, and only after that ask for the error text or the signal.
 */
#include "failure.h"
#include "fixture.h"
#include "process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// 8 MB is far more than a pipe holds. cat stops reading once its output pipe is full, so writing
// all the input before reading any output would hang both sides.
TEST(Child, LargeInputAndOutputTogetherDoNotDeadlock) {
  std::string input(8 << 20, 'x');
  for (size_t i = 0; i < input.size(); i += 97) input[i] = '\n';
  Child child(Spawn{"/bin/cat", {}, "", {}}, input, OutputMode::Pipe, ErrorMode::Collect);
  EXPECT_EQ(child.readAll(), input);
  EXPECT_EQ(child.wait(), 0);
}

TEST(Child, ReportsExitStatusAndBoundedStandardError) {
  // 40000 bytes then 40000 more: head and tail kept, the middle counted.
  Child child(Spawn{"/bin/sh", {"-c", "head -c 40000 /dev/zero | tr '\\0' a >&2; "
                                      "head -c 40000 /dev/zero | tr '\\0' b >&2; exit 3"},
                    "", {"PATH=/usr/bin:/bin"}},
              "", OutputMode::Pipe, ErrorMode::Collect);
  EXPECT_EQ(child.readAll(), "");
  EXPECT_EQ(child.wait(), 3);
  const std::string text = child.errorText();
  // The first and last 32768 bytes are kept. Of 80000 bytes that leaves 80000 - 65536 = 14464 out,
  // half of them a and half b.
  EXPECT_EQ(text, std::string(32768, 'a') + "\n... omitting 14464 bytes ...\n" +
                      std::string(32768, 'b'));
}

// A death by signal gives the status 128 plus the signal number, so KILL is 137 and TERM 143. A
// program can also exit with 137 itself, so signal() is what tells the two apart, with 0 for a
// normal exit.
TEST(Child, TellsAnExitFromADeathBySignal) {
  struct Case {
    const char* script;
    int status, signal;
    const char* text;
  };
  for (const Case& c : {Case{"exit 0", 0, 0, "exit status 0"}, Case{"exit 3", 3, 0, "exit status 3"},
                        Case{"kill -KILL $$", 137, 9, "signal: Killed"},
                        Case{"kill -TERM $$", 143, 15, "signal: Terminated"}}) {
    Child child(Spawn{"/bin/sh", {"-c", c.script}, "", {"PATH=/usr/bin:/bin"}}, "",
                OutputMode::Pipe, ErrorMode::Collect);
    EXPECT_EQ(child.wait(), c.status) << c.script;
    EXPECT_EQ(child.signal(), c.signal) << c.script;
    EXPECT_EQ(child.exitText(), c.text) << c.script;
  }
}

// The constructor itself throws, so a caller never has to tell a failed start from a program's own
// exit status.
TEST(Child, MissingProgramAndFolderFailToStart) {
  EXPECT_THROW(Child(Spawn{"/nonexistent/program", {}, "", {}}, "", OutputMode::Pipe,
                     ErrorMode::Discard),
               Failure);
  EXPECT_THROW(Child(Spawn{"/bin/true", {}, "/nonexistent/folder", {}}, "", OutputMode::Pipe,
                     ErrorMode::Discard),
               Failure);
}

TEST(Child, ChildThatStopsReadingEndsWithItsStatus) {
  // The engine ignores SIGPIPE so that a write to a child that has gone fails
  // instead of killing it; this process must do the same to see the status.
  std::signal(SIGPIPE, SIG_IGN);
  // 4 MB cannot fit in the pipe, so the write is still going on when the shell exits. The failed
  // write must not hide the child's status 0.
  Child child(Spawn{"/bin/sh", {"-c", "exit 0"}, "", {}}, std::string(4 << 20, 'x'),
              OutputMode::Pipe, ErrorMode::Discard);
  child.readAll();
  EXPECT_EQ(child.wait(), 0);
}

TEST(Reader, SplitsAtDelimitersAndReadsExactCounts) {
  // printf turns the escapes into a real NUL and a real newline, so the two kinds of delimiter
  // appear in one stream.
  Child child(Spawn{"/usr/bin/printf", {"one\\0two\\nabcdef"}, "", {}}, "", OutputMode::Pipe,
              ErrorMode::Discard);
  Reader reader(child);
  std::string a, b, c, d;
  EXPECT_TRUE(reader.until('\0', a));
  EXPECT_TRUE(reader.until('\n', b));
  EXPECT_TRUE(reader.exact(3, c));
  // Only three bytes are left of the five asked for: the call returns false but still hands over
  // "def".
  EXPECT_FALSE(reader.exact(5, d));
  EXPECT_EQ(a, "one");
  EXPECT_EQ(b, "two");
  EXPECT_EQ(c, "abc");
  EXPECT_EQ(d, "def");
  EXPECT_EQ(child.wait(), 0);
}

}  // namespace
