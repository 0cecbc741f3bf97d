// The guards around every git run, tried as a hostile repository would: no
// program named by the repository runs, a git that dies never passes for an
// answer, and no git outlives the engine.

#include "fixture.h"
#include "process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kPlainGit = {"PATH=/usr/bin:/bin", "GIT_CONFIG_NOSYSTEM=1",
                                            "GIT_CONFIG_GLOBAL=/dev/null"};

// What a /proc file holds; "" when its process has gone meanwhile.
std::string readFile(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return n < 0 ? std::string() : text;
}

struct Process {
  int pid;
  int parent;
  char state;
  std::string commandLine;  // arguments joined by spaces
  std::string directory;    // working directory; "" when gone
  std::string waits;        // where it sleeps in the kernel ("wait_for_partner": opening a FIFO)
};

std::vector<Process> processes() {
  std::vector<Process> list;
  std::error_code error;  // processes come and go while they are listed
  for (auto it = fs::directory_iterator("/proc", error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = readFile(entry.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    Process p{std::stoi(name), 0, stat[close + 2], "", "", ""};
    p.parent = std::atoi(stat.c_str() + close + 4);
    std::string line = readFile(entry.path() / "cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    p.commandLine = line;
    std::error_code ignored;
    p.directory = fs::read_symlink(entry.path() / "cwd", ignored).string();
    p.waits = readFile(entry.path() / "wchan");
    list.push_back(p);
  }
  return list;
}

// Waits for a condition that the fixture makes certain to come, never for a duration.
bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 60000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Live (not yet reaped and not a zombie) processes working in `folder`.
std::vector<Process> workingIn(const std::string& folder) {
  std::vector<Process> found;
  for (const Process& p : processes())
    if (p.state != 'Z' && p.directory == folder) found.push_back(p);
  return found;
}

// The engine started as a child of this test, so its git children can be found.
class RunningEngine {
 public:
  RunningEngine(const EngineHome& home, const std::vector<std::string>& arguments)
      : child_(Spawn{tessaryPath(), arguments, "",
                     {"HOME=" + home.path(), "XDG_DATA_HOME=" + home.dataFolder(),
                      "PATH=/usr/bin:/bin"}},
               "", OutputMode::Pipe, ErrorMode::CollectAll) {}
  int pid() const { return child_.pid(); }
  // The engine's git child whose arguments hold `text`, once it runs git (a
  // child still about to start it carries the engine's own arguments) and
  // waits to open the fixture's FIFO, so it can only end by being killed.
  std::optional<Process> blockedGit(const std::string& text) const {
    std::optional<Process> found;
    eventually([&] {
      for (const Process& p : processes())
        if (p.parent == pid() && p.commandLine.rfind("/usr/bin/git ", 0) == 0 &&
            p.commandLine.find(text) != std::string::npos && p.waits == "wait_for_partner")
          found = p;
      return found.has_value();
    });
    return found;
  }
  Ran finish() {
    Ran ran;
    ran.out = child_.readAll();
    ran.status = child_.wait();
    ran.err = child_.errorText();
    return ran;
  }

 private:
  Child child_;
};

// Linear commits first..first+count-1 on main, each rewriting f.txt.
std::string linearCommits(int first, int count) {
  std::string stream;
  for (int i = first; i < first + count; ++i) {
    const std::string n = std::to_string(i);
    stream += "commit refs/heads/main\ncommitter Ada <ada@example.com> " +
              std::to_string(1700000000 + i) + " +0000\ndata " + std::to_string(n.size()) + "\n" +
              n + "\n" + (i == first && first > 1 ? "from refs/heads/main^0\n" : "") +
              "M 100644 inline f.txt\ndata " + std::to_string(n.size() + 1) + "\n" + n + "\n\n";
  }
  return stream;
}

// Replaces a loose object by a FIFO: every git that reads it waits for good.
void blockObject(const Repo& repo, const std::string& id) {
  const std::string object = repo.root() + "/.git/objects/" + id.substr(0, 2) + "/" + id.substr(2);
  ASSERT_TRUE(fs::remove(object));
  ASSERT_EQ(::mkfifo(object.c_str(), 0600), 0);
}

// Runs the engine, kills its git that blocks with `text` in its arguments and
// returns how the engine ended.
Ran killBlocked(const EngineHome& home, const std::vector<std::string>& request,
                const std::string& text) {
  RunningEngine engine(home, request);
  const std::optional<Process> blocked = engine.blockedGit(text);
  if (!blocked) {
    ADD_FAILURE() << "no git waits with " << text;
    return {};
  }
  EXPECT_EQ(::kill(blocked->pid, SIGKILL), 0);
  return engine.finish();
}

std::vector<std::string> storedOverviews(const EngineHome& home) {
  if (!fs::exists(home.database())) return {};
  return sqlRows(home.database(), "SELECT k FROM cache");
}

void expectFailedIndexStoringNothing(const Ran& ran, const EngineHome& home) {
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out.find("\"Commits\""), std::string::npos) << ran.out.substr(0, 200);
  EXPECT_EQ(ran.err, "signal: Killed\n");
  EXPECT_EQ(storedOverviews(home), std::vector<std::string>{});
}

// 4000 first-parent commits and a tip that merges a side commit whose object
// is a FIFO: listing every reachable commit blocks on it for good, while the
// first-parent line, the branches and the tip's files read normally.
class BlockedListing : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;
  std::string side;  // the commit whose object blocks every reader
  void SetUp() override {
    repo.fastImport(linearCommits(1, 4000));
    const std::string tree = trimmed(repo.git({"rev-parse", "main^{tree}"}));
    side = trimmed(repo.git({"commit-tree", tree, "-p", "main~1", "-m", "side"}));
    const std::string merge =
        trimmed(repo.git({"commit-tree", tree, "-p", "main", "-p", side, "-m", "merge"}));
    repo.git({"update-ref", "refs/heads/main", merge});
    blockObject(repo, side);
  }
};

TEST_F(BlockedListing, AKilledListingFailsTheRunAndStoresNothing) {
  const Ran ran = killBlocked(home, {"index", repo.root()}, "rev-list " + repo.head() + " -- ");
  expectFailedIndexStoringNothing(ran, home);
}

TEST_F(BlockedListing, AKilledGitFailsEveryWayOfRunningIt) {
  struct Case {
    std::vector<std::string> request;
    std::string git;  // what the blocked git's arguments hold
  };
  const std::string tip = repo.head();
  for (const Case& c : {Case{{"show", repo.root(), side, ""}, " show "},
                        Case{{"search", repo.root(), tip, "1"}, " log "}}) {
    const Ran ran = killBlocked(home, c.request, c.git);
    EXPECT_EQ(ran.status, 1) << c.request[0];
    EXPECT_EQ(ran.out, "") << c.request[0];
    EXPECT_EQ(ran.err, "signal: Killed\n") << c.request[0];
  }
}

// The same length of history, where one old blob is a FIFO: the listings
// and the tip's files read normally, and the history batch that holds the
// commits adding and removing that file blocks for good.
TEST(BlockedBatch, AKilledBatchFailsTheRunAndStoresNothing) {
  EngineHome home;
  Repo repo;
  repo.fastImport(linearCommits(1, 3000));
  // Committed by hand, the file's blob stays a loose object of its own.
  repo.write("special.txt", "special\n");
  repo.commit("add");
  const std::string blob = trimmed(repo.git({"rev-parse", "HEAD:special.txt"}));
  repo.remove("special.txt");
  repo.commit("remove");
  repo.fastImport(linearCommits(3001, 1000));
  blockObject(repo, blob);
  expectFailedIndexStoringNothing(killBlocked(home, {"index", repo.root()}, " --stdin "), home);
}

TEST_F(BlockedListing, GitEndsWithTheEngine) {
  RunningEngine engine(home, {"index", repo.root()});
  const std::optional<Process> blocked =
      engine.blockedGit("rev-list " + repo.head() + " -- ");
  ASSERT_TRUE(blocked);
  ASSERT_EQ(::kill(engine.pid(), SIGKILL), 0);
  engine.finish();
  EXPECT_TRUE(eventually([&] { return workingIn(repo.root()).empty(); }))
      << "git outlived the engine";
}

TEST(WorkingTreeMailmap, OneThatIsNotARegularFileEndsTheRunAtOnce) {
  EngineHome home;
  Repo repo;
  repo.write("a.txt", "alpha\n");
  repo.write("names", "Ada <ada@example.com>\n");
  const std::string tip = repo.commit("first");
  // A stored overview to read forward from.
  ASSERT_EQ(home.run({"overview", repo.root(), ""}).status, 0);
  repo.write("b.txt", "beta\n");
  repo.commit("second");
  const std::string mailmap = repo.root() + "/.mailmap";
  const std::vector<std::vector<std::string>> requests = {
      {"overview", repo.root(), ""},    {"index", repo.root()},
      {"blame", repo.root(), tip, "a.txt"},
      {"show", repo.root(), tip, ""},   {"search", repo.root(), tip, "alpha"},
      {"deleted", repo.root(), tip, ""}, {"timeline", repo.root(), tip, "a.txt"}};
  ASSERT_EQ(::mkfifo(mailmap.c_str(), 0600), 0);
  for (const auto& request : requests) {
    const Ran ran = home.run(request);
    EXPECT_EQ(ran.status, 1) << request[0];
    EXPECT_EQ(ran.err, "The .mailmap at the root of the working tree is not a regular file.\n")
        << request[0];
  }
  EXPECT_TRUE(workingIn(repo.root()).empty()) << "a git waits on the FIFO";
  // A link to a regular file is read as usual.
  fs::remove(mailmap);
  fs::create_symlink("names", mailmap);
  for (const auto& request : requests) EXPECT_EQ(home.run(request).status, 0) << request[0];
}

// A partial clone whose promisor remote runs a probe that leaves a marker.
TEST(HostileRemote, MissingObjectsAreNeverFetched) {
  TempDir dir;
  Repo server;
  server.write("a.txt", "alpha\n");
  server.write("sub/b.txt", "beta\n");
  server.commit("first");
  server.git({"config", "uploadpack.allowFilter", "true"});
  const std::string clone = dir.path() + "/clone";
  // Without a checkout nothing is fetched: every blob is missing.
  const Ran cloned = runProgram("/usr/bin/git",
                                {"clone", "-q", "--no-checkout", "--filter=blob:none",
                                 "file://" + server.root(), clone},
                                kPlainGit);
  ASSERT_EQ(cloned.status, 0) << cloned.err;
  const std::string marker = dir.path() + "/marker";
  const std::string probe = dir.path() + "/probe.sh";
  std::ofstream(probe) << "#!/bin/sh\ntouch '" << marker << "'\n";
  fs::permissions(probe, fs::perms::owner_all);
  gitAt(clone, {"config", "remote.origin.url", "ext::sh " + probe});
  gitAt(clone, {"config", "protocol.ext.allow", "always"});
  const std::string blob = gitAt(clone, {"rev-parse", "HEAD:a.txt"});

  // The fixture is hostile: git guarded by protocol.allow=never alone runs the probe.
  runProgram("/usr/bin/git", {"-c", "protocol.allow=never", "cat-file", "-p", blob}, kPlainGit,
             clone);
  ASSERT_TRUE(fs::exists(marker)) << "the probe did not run; the fixture proves nothing";
  fs::remove(marker);

  EngineHome home;
  const std::string tip = gitAt(clone, {"rev-parse", "HEAD"});
  const std::vector<std::vector<std::string>> requests = {
      {"overview", clone},       {"index", clone},
      {"tree", clone, tip},      {"blame", clone, tip, "a.txt"},
      {"source", clone, blob},   {"before", clone, tip, "sub/b.txt"},
      {"show", clone, tip, ""},  {"grep", clone, tip, "alpha"},
      {"timeline", clone, tip, "a.txt"}, {"dependencies", clone, tip}};
  for (const auto& request : requests) {
    const Ran ran = home.run(request);
    EXPECT_FALSE(fs::exists(marker)) << request[0] << " ran the remote's program";
    fs::remove(marker);
    if (request[0] == "tree" || request[0] == "blame" || request[0] == "source") {
      EXPECT_EQ(ran.status, 1) << request[0];
      EXPECT_NE(ran.err.find("fetch"), std::string::npos) << request[0] << ": " << ran.err;
    }
  }
}

}  // namespace
