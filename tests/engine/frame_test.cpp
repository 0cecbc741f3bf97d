// The engine's frame: arguments, repository checks, failure exit.

#include "fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

const std::string kZeros(40, '0');

void expectFailure(const Ran& ran, const std::string& message) {
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, message + "\n");
}

class Frame : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;
  std::string tip;
  void SetUp() override {
    repo.write("a.txt", "a\n");
    tip = repo.commit("first");
  }
};

TEST_F(Frame, NoArgumentsAsksForACommand) { expectFailure(home.run({}), "Expected command"); }

TEST_F(Frame, ClearIgnoresArgumentsAndPrintsNothing) {
  const Ran ran = home.run({"clear", "extra"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "");
}

TEST_F(Frame, UnknownWordsAfterTheRepositoryCheck) {
  expectFailure(home.run({"nonsense", repo.root()}), "Unknown command");
  expectFailure(home.run({"Show", repo.root(), tip}), "Unknown command");
  // Outside a repository git's own text comes first.
  TempDir plain;
  const Ran ran = home.run({"nonsense", plain.path()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  EXPECT_NE(ran.err.find("not a git repository"), std::string::npos) << ran.err;
}

TEST_F(Frame, RootMustBeTheTopOfAWorkingTree) {
  repo.write("sub/b.txt", "b\n");
  repo.commit("second");
  // git never looks above the given folder, so it may refuse first; either way no result.
  TempDir bare;
  runProgram("/usr/bin/git", {"clone", "-q", "--bare", repo.root(), bare.path() + "/b.git"},
             {"PATH=/usr/bin:/bin"});
  for (const std::string& root :
       {repo.root() + "/sub", repo.root() + "/.git", bare.path() + "/b.git"}) {
    // Commands that run alongside the checks as well as those after them:
    // nothing is printed, not even a progress line.
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"show", root, tip}, {"overview", root, ""}, {"index", root, ""}, {"tree", root, tip},
             {"nonsense", root}}) {
      const Ran ran = home.run(command);
      EXPECT_EQ(ran.status, 1) << command[0] << " " << root;
      EXPECT_EQ(ran.out, "") << command[0] << " " << root;
      EXPECT_TRUE(ran.err == "Select the root of a Git working tree.\n" ||
                  ran.err.find("not a git repository") != std::string::npos)
          << ran.err;
    }
  }
}

TEST_F(Frame, MissingEmptyOrRelativeRootFails) {
  expectFailure(home.run({"show"}), "Expected repository root");
  expectFailure(home.run({"show", "", tip}), "The repository root must be an absolute path.");
  expectFailure(home.run({"show", "repo", tip}), "The repository root must be an absolute path.");
}

TEST_F(Frame, RootWithTrailingSlashWorksAndIsReportedAsGiven) {
  const Ran ran = home.run({"source", repo.root() + "/", trimmed(repo.git({"rev-parse", "HEAD:a.txt"}))});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("\"Root\":\"" + repo.root() + "/\""), std::string::npos);
}

TEST_F(Frame, ObjectArgumentsMustBeFullLowerCaseIds) {
  const std::string cases[] = {
      "",
      "HEAD",
      "main",
      tip.substr(0, 39),
      tip.substr(0, 7),
      std::string(65, 'a'),
      std::string(40, 'A'),
      std::string(39, 'a') + "g",
      "-" + std::string(40, 'a'),
  };
  for (const auto& id : cases) {
    SCOPED_TRACE(id);
    expectFailure(home.run({"show", repo.root(), id}), "Invalid object");
    expectFailure(home.run({"diff", repo.root(), tip, id}), "Invalid object");
  }
  // 64 digits is a valid form (SHA-256 repositories); git then reports what it finds.
  const Ran ran = home.run({"source", repo.root(), std::string(64, 'a')});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err, "Invalid object\n");
}

TEST_F(Frame, GitsVersionIsAskedOncePerBinaryAndBelievedAfter) {
  const std::string blob = trimmed(repo.git({"rev-parse", tip + ":a.txt"}));
  ASSERT_EQ(home.run({"source", repo.root(), blob}).status, 0);
  // What this binary accepts is remembered in the two integers of the file's
  // header: its fingerprint and, in the lowest bit, the answer.
  const std::string asked = "SELECT * FROM pragma_application_id, pragma_user_version";
  const std::vector<std::string> remembered = sqlRows(home.database(), asked);
  ASSERT_EQ(remembered.size(), 1u);
  ASSERT_NE(remembered[0], "0|0");
  const long long answer = std::stoll(remembered[0].substr(remembered[0].find('|') + 1));
  int major = 0, minor = 0;
  ASSERT_EQ(std::sscanf(trimmed(repo.git({"version"})).c_str(), "git version %d.%d", &major, &minor),
            2);
  const bool knows = major > 2 || (major == 2 && minor >= 44);
  EXPECT_EQ(answer & 1, knows ? 1 : 0);
  if (knows) GTEST_SKIP() << "this git knows every fixed option, so a wrong belief is not seen";
  // Believed without asking again, a newer version makes every run pass an
  // option this git rejects.
  sqlRows(home.database(), "PRAGMA user_version=" + std::to_string(answer | 1));
  const Ran believed = home.run({"source", repo.root(), blob});
  EXPECT_EQ(believed.status, 1);
  EXPECT_NE(believed.err.find("--no-lazy-fetch"), std::string::npos) << believed.err;
  // A binary that changed (another fingerprint) is asked again.
  sqlRows(home.database(), "PRAGMA application_id=7");
  EXPECT_EQ(home.run({"source", repo.root(), blob}).status, 0);
  EXPECT_EQ(sqlRows(home.database(), asked), remembered);
}

TEST_F(Frame, GitFailureIsGitsTextWithTheHandlersNewline) {
  const Ran ran = home.run({"source", repo.root(), kZeros});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  ASSERT_GE(ran.err.size(), 2u);
  EXPECT_EQ(ran.err.substr(ran.err.size() - 2), "\n\n");
}

TEST_F(Frame, RepositoryConfigCannotTurnOnHooksOrQuoting) {
  repo.git({"config", "core.quotePath", "true"});
  repo.git({"config", "core.hooksPath", repo.root() + "/hooks"});
  repo.write("hooks/post-checkout", "#!/bin/sh\ntouch \"$GIT_DIR/../hooked\"\n");
  std::filesystem::permissions(repo.root() + "/hooks/post-checkout", std::filesystem::perms::owner_all);
  repo.write("naïve name.txt", "x\n");
  const std::string second = repo.commit("odd name");
  const Ran ran = home.run({"show", repo.root(), second});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("naïve name.txt"), std::string::npos) << ran.out;
  EXPECT_FALSE(std::filesystem::exists(repo.root() + "/hooked"));
}

}  // namespace
