// watch and working: branch, HEAD and status rows, never writing into the
// repository and never where a clean or process filter could run.

#include "fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Rows = std::optional<std::vector<std::string>>;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Working : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;
  std::string tip;

  void SetUp() override {
    repo.write("a.txt", "a\n");
    repo.write("b.txt", "b\n");
    repo.write(".gitignore", "*.log\n");
    tip = repo.commit("first");
  }
  Ran run(const std::string& word, const std::string& expected) {
    return home.run({word, repo.root(), expected});
  }
  Ran ok(const std::string& word, const std::string& expected) {
    const Ran ran = run(word, expected);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    return ran;
  }
  void expectFailure(const Ran& ran, const std::string& message) {
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, message + "\n");
  }
};

TEST_F(Working, CleanTreeReportsBranchAndTipOnly) {
  const Ran ran = ok("watch", tip);
  EXPECT_EQ(resultText(ran.out, "Branch"), "main");
  EXPECT_EQ(resultText(ran.out, "Tip"), tip);
  EXPECT_EQ(resultTexts(ran.out, "Working"), Rows());
  EXPECT_EQ(resultTexts(ok("working", tip).out, "Working"), Rows());
}

TEST_F(Working, RowsInGitsOrder) {
  repo.write("a.txt", "changed\n");
  repo.remove("b.txt");
  repo.write("staged.txt", "s\n");
  repo.git({"add", "staged.txt"});
  for (const std::string name : {"one", "two", "three"}) repo.write("fresh/" + name, name);
  repo.write("debug.log", "ignored\n");
  const Rows expected = std::vector<std::string>{
      " M a.txt", " D b.txt", "A  staged.txt", "?? fresh/one", "?? fresh/three", "?? fresh/two"};
  EXPECT_EQ(resultTexts(ok("watch", tip).out, "Working"), expected);
  EXPECT_EQ(resultTexts(ok("working", tip).out, "Working"), expected);
}

TEST_F(Working, RenamesShowAsDeletionAndAddition) {
  repo.git({"mv", "a.txt", "moved.txt"});
  EXPECT_EQ(resultTexts(ok("watch", tip).out, "Working"),
            Rows(std::vector<std::string>{"D  a.txt", "A  moved.txt"}));
}

TEST_F(Working, SpecialPathsAreWrittenAsTheyAre) {
  const std::vector<std::string> names = {"space d.txt", "tab\there", "new\nline", "quo\"te",
                                          "back\\slash", "caf\xc3\xa9.txt"};
  for (const auto& name : names) repo.write(name, "x");
  const auto rows = resultTexts(ok("watch", tip).out, "Working");
  ASSERT_TRUE(rows.has_value());
  std::vector<std::string> expected;
  for (const auto& name : names) expected.push_back("?? " + name);
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> got = *rows;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  // A byte that is not UTF-8 reaches the JSON as a replacement, never as git's octal escape.
  repo.write("caf\xe9.txt", "x");
  EXPECT_NE(ok("watch", tip).out.find("\"?? caf\\ufffd.txt\""), std::string::npos);
}

TEST_F(Working, HeadElsewhere) {
  repo.write("a.txt", "changed\n");
  // The report's tip is older than HEAD: watch tells, the bare scan refuses.
  const std::string old = tip;
  const std::string newer = repo.commit("second");
  repo.write("a.txt", "changed again\n");
  const Ran watch = ok("watch", old);
  EXPECT_EQ(resultText(watch.out, "Tip"), newer);
  EXPECT_EQ(resultTexts(watch.out, "Working"), Rows());
  expectFailure(run("working", old),
                "Open the checked-out branch and refresh the index before scanning.");
  // watch takes its argument as it is; anything else is no reason to fail.
  EXPECT_EQ(resultTexts(ok("watch", "").out, "Working"), Rows());
  EXPECT_EQ(resultTexts(ok("watch", "HEAD").out, "Working"), Rows());
  expectFailure(run("working", "HEAD"), "Invalid object");
  expectFailure(run("working", newer.substr(0, 7)), "Invalid object");

  // Detached at the expected commit, the scan runs.
  repo.git({"checkout", "-q", "--detach", "HEAD"});
  const Ran detached = ok("watch", newer);
  EXPECT_EQ(resultText(detached.out, "Branch"), "Detached HEAD");
  EXPECT_EQ(resultTexts(detached.out, "Working"), Rows(std::vector<std::string>{" M a.txt"}));
}

TEST_F(Working, RepositoryWithoutCommits) {
  Repo empty;
  empty.write("new.txt", "n\n");
  const Ran ran = home.run({"watch", empty.root(), ""});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(resultText(ran.out, "Branch"), "main");
  EXPECT_EQ(resultText(ran.out, "Tip"), "");
  EXPECT_EQ(resultTexts(ran.out, "Working"), Rows());
}

TEST_F(Working, NeverRewritesTheIndex) {
  // A touched but unchanged file is what a status run would refresh in the index.
  const std::string index = repo.root() + "/.git/index";
  const auto stamp = std::filesystem::last_write_time(index);
  const std::string before = readFile(index);
  std::filesystem::last_write_time(repo.root() + "/a.txt",
                                   std::filesystem::file_time_type::clock::now() +
                                       std::chrono::hours(1));
  EXPECT_EQ(resultTexts(ok("watch", tip).out, "Working"), Rows());
  EXPECT_EQ(readFile(index), before);
  EXPECT_EQ(std::filesystem::last_write_time(index), stamp);
  EXPECT_FALSE(std::filesystem::exists(index + ".lock"));
}

TEST_F(Working, CleanOrProcessFiltersRefuseTheScan) {
  const std::string refused =
      "Scan unavailable because this repository configures a custom Git clean or process filter.";
  const std::string marker = repo.root() + "/../filter-ran";
  repo.write(".gitattributes", "* filter=probe\n");
  repo.write("a.txt", "changed\n");
  repo.write("extra.config", "[filter \"Probe\"]\n\tCLEAN = touch " + marker + "\n");
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{"filter.probe.clean", "touch " + marker}, true},
      {{"filter.probe.process", "touch " + marker}, true},
      {{"Filter.Probe.Clean", "touch " + marker}, true},  // names compare without case
      {{"include.path", "../extra.config"}, true},       // included files count too
      {{"filter.probe.smudge", "touch " + marker}, false},
  };
  for (const auto& [setting, refuses] : cases) {
    repo.git({"config", setting[0], setting[1]});
    const Ran ran = run("watch", tip);
    if (refuses) {
      expectFailure(ran, refused);
      expectFailure(run("working", tip), refused);
    } else {
      EXPECT_EQ(ran.status, 0) << setting[0] << ": " << ran.err;
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << setting[0];
    repo.git({"config", "--unset-all", setting[0]});
  }
}

}  // namespace
