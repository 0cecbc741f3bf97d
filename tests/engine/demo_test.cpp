// The demo repository: where it lives and the history it holds.

#include "fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Builds the demo repository through the engine and checks the result from outside, with stat and
// git rather than the engine's other commands. The first test builds twice to show that the runs
// get different folders. The second pins exact commit counts, file names and dates, so changing
// the demo's history means updating these numbers.
TEST(Demo, BuildsANewPrivateFolderEachRun) {
  EngineHome home;
  const Ran first = home.run({"demo"});
  const Ran second = home.run({"demo"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.err, "");
  const std::string a = trimmed(first.out);
  const std::string b = trimmed(second.out);
  EXPECT_NE(a, b);
  const std::string prefix = home.supportFolder() + "/Demo-Duzez-";
  // Searching from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(a.rfind(prefix, 0), 0u) << a;
  EXPECT_EQ(b.rfind(prefix, 0), 0u) << b;
  EXPECT_EQ(first.out.back(), '\n');
  struct stat info {};
  ASSERT_EQ(::stat(a.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(home.supportFolder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Demo, HistoryHasTheBranchesMergeRenameAndFiles) {
  EngineHome home;
  const std::string root = trimmed(home.run({"demo"}).out);
  const auto git = [&](const std::vector<std::string>& arguments) { return gitAt(root, arguments); };
  EXPECT_EQ(git({"rev-list", "--count", "main"}), "140");
  // One fewer than the full count: the merge brings in a single commit from outside the
  // first-parent line.
  EXPECT_EQ(git({"rev-list", "--count", "--first-parent", "main"}), "139");
  EXPECT_EQ(git({"rev-list", "--count", "feature"}), "71");
  EXPECT_EQ(git({"for-each-ref", "--format=%(refname:short)", "refs/heads"}), "feature\nmain");
  EXPECT_EQ(git({"status", "--porcelain"}), "");
  EXPECT_EQ(git({"log", "-1", "--format=%s", "main"}), "Update web/index.ts \u00b7 iteration 140");
  EXPECT_EQ(git({"log", "--format=%ae", "main"}).find("@"), 4u);
  // With -z git prints names unquoted between NULs, so the Japanese name can be found as written.
  const std::string files = git({"ls-tree", "-r", "--name-only", "-z", "HEAD"});
  EXPECT_NE(files.find("日本語 notes.md"), std::string::npos);
  EXPECT_EQ(files.find("legacy.txt"), std::string::npos);
  EXPECT_EQ(files.find("archived.txt"), std::string::npos);
  EXPECT_EQ(git({"cat-file", "-s", "HEAD:icon.bin"}), "4");
  EXPECT_TRUE(std::filesystem::exists(root + "/web/view.ts"));
  // Commits are 70000 seconds apart, the newest now.
  const std::string dates = git({"log", "--format=%ct", "-2", "main"});
  const long newest = std::stol(dates.substr(0, dates.find('\n')));
  const long before = std::stol(dates.substr(dates.find('\n') + 1));
  EXPECT_EQ(newest - before, 70000);
  EXPECT_LE(std::abs(newest - static_cast<long>(std::time(nullptr))), 60);
  // The -- is needed because archived.txt no longer exists in the working tree, and --follow
  // carries the log across its rename.
  const std::string renamed = git({"log", "--format=%s", "--follow", "--", "archived.txt"});
  EXPECT_NE(renamed.find("iteration 20"), std::string::npos);
}

}  // namespace
