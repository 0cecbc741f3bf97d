// watch and working: branch, HEAD and status rows, never writing into the
// repository and never where a clean or process filter could run.

#include "fixture.h"

#include <gtest/gtest.h>

#include "process.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Opens a pipe for writing once a reader has it open; -1 if none comes within 30 s.
int openWhenRead(const std::string& pipe) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0 || errno != ENXIO) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST_F(Working, HeadMovedWhileStatusRan) {
  repo.write("b.txt", "second\n");
  const std::string second = repo.commit("second");
  // git status opens the .gitignore of every folder it walks, and opening a
  // pipe waits for its writer: two such folders let HEAD move between them.
  std::vector<std::string> pipes;
  for (const std::string folder : {"held1", "held2"}) {
    repo.write(folder + "/file.txt", "x\n");
    pipes.push_back(repo.root() + "/" + folder + "/.gitignore");
    ASSERT_EQ(::mkfifo(pipes.back().c_str(), 0600), 0);
  }
  Child engine(Spawn{tessaryPath(), {"watch", repo.root(), second}, "",
                     {"HOME=" + home.path(), "XDG_DATA_HOME=" + home.dataFolder(),
                      "PATH=/usr/bin:/bin"}},
               "", OutputMode::Pipe, ErrorMode::CollectAll);
  // Whichever pipe git reaches first proves the scan has started; the other
  // one holds it before its end. Writers stay open so later opens never wait.
  std::vector<int> writers;
  for (int attempt = 0; attempt < 3000 && writers.empty(); ++attempt) {
    for (size_t i = 0; i < pipes.size() && writers.empty(); ++i) {
      const int fd = ::open(pipes[i].c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        writers.push_back(fd);
        pipes.erase(pipes.begin() + static_cast<long>(i));
      }
    }
    if (writers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(writers.size(), 1u) << "git status never opened a pipe";
  repo.git({"update-ref", "refs/heads/main", tip});
  writers.push_back(openWhenRead(pipes[0]));
  ASSERT_GE(writers.back(), 0) << "git status never opened the second pipe";
  const std::string out = engine.readAll();
  const int status = engine.wait();
  for (const int fd : writers) ::close(fd);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(engine.errorText(), "HEAD changed during scan. Refresh the index.\n");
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
