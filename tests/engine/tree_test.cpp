// tree: the tracked entries of a commit with sizes and line counts, counted
// once per blob and remembered in the cache.

#include "fixture.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the engine's tree command and checks the entries it lists and the rows it leaves in the
// cache database. Tests commit files, pass the output of tree() through files() to get a Listing,
// and compare that with git's own answers or with counts known from the contents. To tell a cached
// count from a fresh one, some change the rows or take blob objects away between two runs. Runs in
// one test share a home, so their order matters: an earlier run fills the table that a later one
// reads.
struct Entry {
  std::string id;
  int64_t size = 0;
  int64_t lines = 0;
  // Lets whole byPath maps be compared in one EXPECT_EQ.
  bool operator==(const Entry&) const = default;
};

// Path to entry, plus the order the engine listed the paths in.
struct Listing {
  std::map<std::string, Entry> byPath;
  std::vector<std::string> order;
};

// Checks the run itself before parsing, so callers need not. A missing or null Files is recorded
// as a failure and gives an empty listing, on which a later at() throws and fails the test too.
Listing files(const Ran& ran) {
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  Listing listing;
  simdjson::dom::parser parser;
  const std::string line = resultLine(ran.out);
  simdjson::dom::array array;
  if (parser.parse(line)["Files"].get_array().get(array)) {
    ADD_FAILURE() << "no Files in " << line.substr(0, 300);
    return listing;
  }
  for (simdjson::dom::element file : array) {
    // Copied into a string because the view points into memory of the parser, which ends with this
    // function.
    const std::string path{std::string_view(file["Path"])};
    listing.order.push_back(path);
    listing.byPath[path] = {std::string(std::string_view(file["ID"])), int64_t(file["Size"]),
                            int64_t(file["Lines"])};
  }
  return listing;
}

// Works out the count independently of the engine: -1 with a NUL byte anywhere, otherwise the line
// feeds plus one for an unfinished last line, so "a\nb" gives 2. It knows no size limit and fits
// only contents within the engine's.
int64_t expectedLines(const std::string& content) {
  if (content.find('\0') != std::string::npos) return -1;
  int64_t lines = std::count(content.begin(), content.end(), '\n');
  if (!content.empty() && content.back() != '\n') ++lines;
  return lines;
}

// Git stores a loose object in a folder named by the first two digits of its id, in a file named
// by the rest. An object inside a pack has no such file.
std::string objectFile(const Repo& repo, const std::string& id) {
  return repo.root() + "/.git/objects/" + id.substr(0, 2) + "/" + id.substr(2);
}

class Tree : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;
  Ran tree(const std::string& commit) { return home.run({"tree", repo.root(), commit}); }
  // Resolves against HEAD, so the file must be committed first.
  std::string blob(const std::string& path) {
    return trimmed(repo.git({"rev-parse", "HEAD:" + path}));
  }
};

TEST(TreeDemo, ListsTheTipWithGitsSizesAndCounts) {
  EngineHome home;
  const std::string root = trimmed(home.run({"demo"}).out);
  // Raw output: blob contents keep their final line feeds.
  const auto git = [&](const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"-C", root};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runProgram("/usr/bin/git", all, {"PATH=/usr/bin:/bin"}).out;
  };
  const std::string tip = Repo::headOf(root);
  const Listing listing = files(home.run({"tree", root, tip}));
  ASSERT_EQ(listing.order.size(), 17u);
  EXPECT_EQ(listing.order.back(), "日本語 notes.md");
  EXPECT_EQ(listing.byPath.at("icon.bin").lines, -1);
  // With -z the names come raw and end in NUL; without it git would by default quote the Japanese
  // one.
  const std::string names = git({"ls-tree", "-rz", "--name-only", "HEAD"});
  std::vector<std::string> gitOrder;
  // Each name ends in its own NUL, so nothing is left over when no further one is found.
  for (size_t start = 0, end; (end = names.find('\0', start)) != std::string::npos;
       start = end + 1)
    gitOrder.push_back(names.substr(start, end - start));
  EXPECT_EQ(listing.order, gitOrder);
  for (const auto& [path, entry] : listing.byPath) {
    // Reads the content by the id the engine gave. The id itself is compared with git's below, so
    // a wrong one cannot pass by matching its own content.
    const std::string content = git({"cat-file", "blob", entry.id});
    EXPECT_EQ(entry.size, int64_t(content.size())) << path;
    EXPECT_EQ(entry.lines, expectedLines(content)) << path;
    EXPECT_EQ(entry.id, trimmed(git({"rev-parse", "HEAD:" + path}))) << path;
  }
  // Every countable blob is remembered, so the next run reads none.
  EXPECT_EQ(sqlRows(home.database(), "SELECT count(*) FROM blobs"),
            std::vector<std::string>{"17"});
  // The second run has the filled table to draw on and must give the same answer.
  EXPECT_EQ(files(home.run({"tree", root, tip})).byPath, listing.byPath);
}

TEST_F(Tree, CountsByContentAndKind) {
  // 16 MiB of line feeds, where every byte is a line: the file at the limit has 16777216 lines,
  // and one more byte makes it uncounted.
  const std::string limit(16777216, '\n');
  struct Case {
    std::string path, content;
    int64_t lines;
  };
  const std::vector<Case> cases = {
      {"empty.txt", "", 0},
      {"two.txt", "a\nb", 2},
      {"two-ended.txt", "a\nb\n", 2},
      {"same.txt", "a\nb\n", 2},
      {"nul.bin", std::string("a\0b\n", 4), -1},
      {"exact.txt", limit, 16777216},
      {"over.txt", limit + "x", -1},
  };
  for (const Case& c : cases) repo.write(c.path, c.content);
  fs::create_symlink("two.txt", repo.root() + "/link");
  repo.git({"add", "-A"});
  // A submodule entry needs an id but no object of the right kind behind it, so the id of a small
  // blob will do.
  const std::string module = trimmed(repo.git({"hash-object", "-w", "--stdin"}, "x"));
  // Mode 160000 marks a submodule in git's index.
  repo.git({"update-index", "--add", "--cacheinfo", "160000," + module + ",sub"});
  // Commits the index as it stands, because the sub entry exists there and not in the work tree.
  repo.git({"commit", "-q", "-m", "kinds"});

  const Listing listing = files(tree(repo.head()));
  for (const Case& c : cases) {
    ASSERT_TRUE(listing.byPath.count(c.path)) << c.path;
    EXPECT_EQ(listing.byPath.at(c.path).lines, c.lines) << c.path;
    EXPECT_EQ(listing.byPath.at(c.path).size, int64_t(c.content.size())) << c.path;
  }
  // A link's size is the length of its target: "two.txt" has 7 characters.
  EXPECT_EQ(listing.byPath.at("link"), (Entry{blob("link"), 7, -1}));
  EXPECT_EQ(listing.byPath.at("sub"), (Entry{module, 0, -1}));
  // Only blobs actually read are remembered: one row for the shared content,
  // none for the link, the submodule or the oversized file.
  EXPECT_EQ(sqlRows(home.database(), "SELECT lines FROM blobs WHERE id='" + blob("nul.bin") + "'"),
            std::vector<std::string>{"-1"});
  // The five are empty.txt, two.txt, the content shared by two-ended.txt and same.txt, nul.bin and
  // exact.txt.
  EXPECT_EQ(sqlRows(home.database(), "SELECT count(*) FROM blobs"),
            std::vector<std::string>{"5"});
}

TEST_F(Tree, ServesCountsFromTheCacheWithoutReadingBlobs) {
  repo.write("a.txt", "1\n2\n3\n");
  repo.write("b.txt", "1\n");
  repo.commit("two files");
  ASSERT_EQ(files(tree(repo.head())).byPath.at("a.txt").lines, 3);
  // The file has 3 lines, so a later 99 can come only from this row.
  sqlRows(home.database(), "UPDATE blobs SET lines=99 WHERE id='" + blob("a.txt") + "'");
  // Without the blob objects only the cache can know the counts.
  fs::remove(objectFile(repo, blob("a.txt")));
  fs::remove(objectFile(repo, blob("b.txt")));
  const Listing listing = files(tree(repo.head()));
  EXPECT_EQ(listing.byPath.at("a.txt").lines, 99);
  EXPECT_EQ(listing.byPath.at("b.txt").lines, 1);
}

TEST_F(Tree, AMissingBlobIsNeitherCountedNorRemembered) {
  repo.write("a.txt", "1\n2\n");
  repo.write("gone.txt", "1\n2\n3\n");
  repo.write("z.txt", "1\n");
  repo.commit("three files");
  const std::string gone = objectFile(repo, blob("gone.txt"));
  // Moved aside and not deleted, so the last step can put it back.
  fs::rename(gone, gone + ".aside");
  const Listing first = files(tree(repo.head()));
  EXPECT_EQ(first.byPath.at("a.txt").lines, 2);
  EXPECT_EQ(first.byPath.at("gone.txt").lines, -1);
  EXPECT_EQ(first.byPath.at("z.txt").lines, 1);
  // Rows for a.txt and z.txt only. Had the failure been stored as -1, the count of 3 expected
  // after the object returns could not be trusted to appear.
  EXPECT_EQ(sqlRows(home.database(), "SELECT count(*) FROM blobs"),
            std::vector<std::string>{"2"});
  fs::rename(gone + ".aside", gone);
  EXPECT_EQ(files(tree(repo.head())).byPath.at("gone.txt").lines, 3);
}

TEST_F(Tree, NoCountableFileReadsAndStoresNothing) {
  fs::create_symlink("nowhere", repo.root() + "/link");
  repo.commit("link only");
  EXPECT_EQ(files(tree(repo.head())).byPath.at("link").lines, -1);
  EXPECT_EQ(sqlRows(home.database(), "SELECT count(*) FROM blobs"),
            std::vector<std::string>{"0"});
}

TEST_F(Tree, AnEmptyTreeAndAnUnknownCommit) {
  const std::string empty = repo.commit("nothing");
  const Ran ran = tree(empty);
  EXPECT_TRUE(files(ran).order.empty());
  // An empty tree gives an empty list, not null.
  EXPECT_NE(resultLine(ran.out).find("\"Files\":[]"), std::string::npos);
  const Ran unknown = tree(std::string(40, 'a'));
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "fatal: not a tree object\n\n");
}

// However much of a tree the cache knows already, every file gets its count,
// files of the same content included.
TEST_F(Tree, CountsEveryFileWhicheverOfThemTheCacheKnows) {
  constexpr int kFiles = 600;  // the last hundred repeat the first hundred's contents
  // Pads to three digits, 7 becoming f007.txt, so that the listing order is the order of the
  // numbers.
  const auto name = [](int i) {
    std::string n = std::to_string(i);
    return "f" + std::string(3 - n.size(), '0') + n + ".txt";
  };
  // The line feeds are followed by an unfinished "end", which makes i % 500 + 1 lines: file 3 and
  // file 503 both have 4.
  const auto content = [](int i) { return std::string(size_t(i % 500), '\n') + "end"; };
  struct Case {
    const char* name;
    std::function<bool(int)> known;
  };
  // Known files bring their twins along. With i >= 200 the cache also knows the contents of files
  // 0 to 99 through 500 to 599, which leaves 100 to 199 to count. With i >= 10 every one of the
  // 500 contents is known, though ten names are new. The odd numbers keep their parity across the
  // repeat, so all the even ones stay unknown.
  const Case cases[] = {
      {"none", [](int) { return false; }},
      {"all but the first files", [](int i) { return i >= 200; }},
      {"nearly all", [](int i) { return i >= 10; }},
      {"every other", [](int i) { return i % 2 == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts remembered from the previous case would blur which files this one knows.
    fs::remove(home.database());
    // Empties the work tree but keeps the repository, so the next commit holds just the known
    // files.
    for (const auto& entry : fs::directory_iterator(repo.root()))
      if (entry.path().filename() != ".git") fs::remove_all(entry.path());
    for (int i = 0; i < kFiles; ++i)
      if (c.known(i)) repo.write(name(i), content(i));
    // Gives the first commit a file even when no numbered one is known.
    repo.write("keep.txt", c.name);
    ASSERT_EQ(tree(repo.commit(std::string("known: ") + c.name)).status, 0);
    for (int i = 0; i < kFiles; ++i) repo.write(name(i), content(i));
    const Listing listing = files(tree(repo.commit(std::string("all: ") + c.name)));
    for (int i = 0; i < kFiles; ++i)
      ASSERT_EQ(listing.byPath.at(name(i)).lines, i % 500 + 1) << name(i);
  }
}

// New files at the front of a listing do not stop the cache from serving the
// ones behind them.
TEST_F(Tree, AColdStartStillTakesLaterCountsFromTheCache) {
  const auto name = [](char prefix, int i) {
    std::string n = std::to_string(i);
    return prefix + std::string(4 - n.size(), '0') + n + ".txt";
  };
  for (int i = 0; i < 3000; ++i) repo.write(name('g', i), std::to_string(i) + "\n");
  ASSERT_EQ(tree(repo.commit("known")).status, 0);
  // Marks what was counted before: the g files really have one line, so 99 shows that a count came
  // from the table.
  sqlRows(home.database(), "UPDATE blobs SET lines=99");
  // These sort before the g files and have two lines each, contents the cache has not seen.
  for (int i = 0; i < 200; ++i) repo.write(name('a', i), std::to_string(i) + "\nnew\n");
  const Listing listing = files(tree(repo.commit("new in front")));
  EXPECT_EQ(listing.byPath.at(name('a', 0)).lines, 2);
  EXPECT_EQ(listing.byPath.at(name('a', 199)).lines, 2);
  EXPECT_EQ(listing.byPath.at(name('g', 2999)).lines, 99);
}

// The answer never depends on the state of the cache file.
TEST_F(Tree, AnswersWhateverStateTheCacheIsIn) {
  repo.write("a.txt", "1\n2\n3\n");
  repo.write("b.bin", std::string("\0", 1));
  repo.commit("files");
  const auto expected = files(tree(repo.head())).byPath;
  const std::string db = home.database();

  // A missing database is simply made anew, with a row for each of the two files, the uncountable
  // b.bin included.
  fs::remove(db);
  EXPECT_EQ(files(tree(repo.head())).byPath, expected);
  EXPECT_EQ(sqlRows(db, "SELECT count(*) FROM blobs"), std::vector<std::string>{"2"});

  std::string noise(8192, '\0');
  // Noise that is the same on each run. Its first byte is 0, while an SQLite file starts with a
  // letter, so it cannot pass for a database.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the engine starts.
  std::ofstream(db, std::ios::binary | std::ios::trunc) << noise;
  EXPECT_EQ(files(tree(repo.head())).byPath, expected);
  std::ifstream in(db, std::ios::binary);
  // The unreadable file is left as it was, neither repaired nor replaced.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), noise);

  // A home whose data folder cannot exist.
  const std::string blocker = home.path() + "/file";
  // A plain file where a folder is needed: nothing can be created below it, and both HOME and
  // XDG_DATA_HOME lead there.
  std::ofstream(blocker) << "x";
  const Ran unusable = runProgram(tessaryPath(), {"tree", repo.root(), repo.head()},
                                  {"HOME=" + blocker, "XDG_DATA_HOME=" + blocker + "/data",
                                   "PATH=/usr/bin:/bin"});
  EXPECT_EQ(files(unusable).byPath, expected);
}

TEST_F(Tree, AReadOnlySupportFolderOnlyCostsSpeed) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  repo.write("a.txt", "1\n");
  repo.commit("one");
  fs::create_directories(home.supportFolder());
  // Without write permission on the folder, no database can be created in it.
  fs::permissions(home.supportFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(files(tree(repo.head())).byPath.at("a.txt").lines, 1);
}

TEST_F(Tree, ParallelRunsShareOneNewDatabase) {
  // File i holds i line feeds, so all 300 contents differ and f12 must have 12 lines.
  for (int i = 0; i < 300; ++i) repo.write("f" + std::to_string(i), std::string(i, '\n'));
  repo.commit("many");
  // Sized before the threads start, so each writes to an element of its own and none of them
  // moves.
  std::vector<Ran> runs(8);
  {
    // A jthread joins when it is destroyed, so the closing brace waits for all eight runs before
    // their results are read.
    std::vector<std::jthread> threads;
    for (auto& ran : runs) threads.emplace_back([&] { ran = tree(repo.head()); });
  }
  const auto expected = files(runs[0]).byPath;
  ASSERT_EQ(expected.size(), 300u);
  EXPECT_EQ(expected.at("f12").lines, 12);
  for (const Ran& ran : runs) EXPECT_EQ(files(ran).byPath, expected);
  EXPECT_EQ(sqlRows(home.database(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  // Eight runs counted the same blobs, yet one row per blob remains.
  EXPECT_EQ(sqlRows(home.database(), "SELECT count(*) FROM blobs"),
            std::vector<std::string>{"300"});
}

}  // namespace
