// blame, timeline and watch on the demo repository, as the pages first see them.

#include "fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the blame, timeline and watch commands on a freshly built demo repository, partly against
// what git itself answers there. The tip commit is read once and passed to each command. Blame and
// timeline read committed history; watch comes last, since its first answer needs a clean tree and
// the test then edits files to get the second.
TEST(DemoFiles, BlameTimelineAndWatch) {
  EngineHome home;
  const std::string root = trimmed(home.run({"demo"}).out);
  const auto git = [&](const std::vector<std::string>& arguments) { return gitAt(root, arguments); };
  const std::string tip = git({"rev-parse", "HEAD"});
  const auto run = [&](const std::string& word, const std::string& argument,
                       const std::string& path = "") {
    std::vector<std::string> all{word, root, argument};
    // An empty path is left off, so watch gets just the root and the tip.
    if (!path.empty()) all.push_back(path);
    const Ran ran = home.run(all);
    EXPECT_EQ(ran.status, 0) << word << " " << path << ": " << ran.err;
    return ran.out;
  };

  const auto state = resultRecords(run("blame", tip, "web/state.ts"), "Blame").value();
  ASSERT_EQ(state.size(), 1u);
  auto only = state[0];
  EXPECT_EQ(only["Hash"], tip);
  EXPECT_EQ(only["Previous"], git({"rev-parse", "HEAD~1"}));
  EXPECT_EQ(only["Old"], "web/state.ts");

  const std::string rootCommit = git({"rev-list", "--max-parents=0", "HEAD"});
  const auto data = resultRecords(run("blame", tip, "tools/data.py"), "Blame").value();
  ASSERT_FALSE(data.empty());
  for (auto line : data) {
    // The root commit has no parent, so there is no earlier version to name.
    EXPECT_EQ(line["Hash"], rootCommit);
    EXPECT_EQ(line["Previous"], "");
    EXPECT_EQ(line["Old"], "");
  }

  const auto history = resultRecords(run("timeline", tip, "web/state.ts"), "Revisions").value();
  ASSERT_EQ(history.size(), 19u);
  EXPECT_EQ(Record(history.front())["Kind"], "M");
  EXPECT_EQ(Record(history.back())["Kind"], "A");

  const auto archived = resultRecords(run("timeline", tip, "archived.txt"), "Revisions").value();
  ASSERT_EQ(archived.size(), 3u);
  // Rows run newest first and follow the rename: asking for archived.txt also finds its addition
  // as legacy.txt.
  auto gone = archived[0], moved = archived[1], added = archived[2];
  EXPECT_EQ(gone["Kind"], "D");
  EXPECT_EQ(moved["Kind"], "R");
  EXPECT_EQ(moved["Old"], "legacy.txt");
  EXPECT_EQ(moved["Path"], "archived.txt");
  EXPECT_EQ(added["Kind"], "A");
  EXPECT_EQ(added["Path"], "legacy.txt");

  EXPECT_EQ(resultTexts(run("watch", tip), "Working"), std::nullopt);
  const auto write = [&](const std::string& path, const std::string& text) {
    // Path and text travel as $1 and $2, with sh filling $0, so the shell doesn't interpret them
    // and printf adds no newline.
    runProgram("/usr/bin/sh", {"-c", "printf '%s' \"$2\" > \"$1\"", "sh", root + "/" + path, text},
               {"PATH=/usr/bin:/bin"});
  };
  write("README.md", "edited\n");
  for (const std::string name : {"n1.txt", "n2.txt", "n3.txt"}) write(name, "new\n");
  EXPECT_EQ(resultTexts(run("watch", tip), "Working"),
            (std::vector<std::string>{" M README.md", "?? n1.txt", "?? n2.txt", "?? n3.txt"}));
}

}  // namespace
