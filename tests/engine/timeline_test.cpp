// timeline: one file's history along the first-parent chain, following
// renames, with each version's line count.

#include "fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the engine's timeline command on small git histories and checks the revisions it prints. A
// test builds commits through repo, asks revisions() about one commit and path, and compares the
// records, newest first, with hashes and blobs taken from git. revisions() already expects exit
// status 0, an empty error stream and a list that is not null, so the test of failures and of a
// path without history calls timeline() and reads the raw output instead.
class Timeline : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;

  Ran timeline(const std::string& commit, const std::string& path) {
    return home.run({"timeline", repo.root(), commit, path});
  }
  // The checks here are EXPECT, because gtest's ASSERT macros need a void function. A failed run
  // therefore still returns, with a null list turned into an empty one, so tests assert the size
  // before they index the records.
  std::vector<Record> revisions(const std::string& commit, const std::string& path) {
    const Ran ran = timeline(commit, path);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    const auto records = resultRecords(ran.out, "Revisions");
    EXPECT_TRUE(records.has_value()) << "Revisions is null for " << path;
    return records.value_or(std::vector<Record>{});
  }
  std::string blob(const std::string& revision) { return trimmed(repo.git({"rev-parse", revision})); }
};

// Kind, Path, Old, Lines, Add, Del of each revision, newest first.
using Row = std::vector<std::string>;
// Takes the records by value, so that r[...] can be used even when the caller holds them as const.
std::vector<Row> summary(std::vector<Record> records) {
  std::vector<Row> rows;
  for (auto& r : records)
    rows.push_back({r["Kind"], r["Path"], r["Old"], r["Lines"], r["Add"], r["Del"]});
  return rows;
}

TEST_F(Timeline, FollowsRenamesDeletionsAndReAdditions) {
  const std::string body = "1\n2\n3\n4\n5\n6\n7\n8\n9\n";
  repo.write("old.txt", body);
  const std::string added = repo.commit("add");
  // The nine old lines stay as they are and an unfinished tenth follows, so the row reads 10
  // lines, 1 added and 0 deleted.
  repo.write("old.txt", body + "10");  // no final line feed
  // Changed in the same commit as old.txt, but must leave no trace in the rows.
  repo.write("other.txt", "unrelated\n");
  repo.commit("edit");
  // The content does not change, so the rename row has 0 added and 0 deleted. Rows older than this
  // one carry the old path.
  repo.git({"mv", "old.txt", "new.txt"});
  const std::string renamed = repo.commit("rename");
  repo.remove("new.txt");
  const std::string deleted = repo.commit("delete");
  // An empty file under a path deleted one commit earlier: the walk has to go on past the deletion
  // to reach the rename and the first addition.
  repo.write("new.txt", "");
  const std::string again = repo.commit("add again, empty");

  const auto records = revisions(again, "new.txt");
  // A deletion has no lines left and counts the ten it took away under Del.
  EXPECT_EQ(summary(records), (std::vector<Row>{
                                  {"A", "new.txt", "", "0", "0", "0"},
                                  {"D", "new.txt", "", "0", "0", "10"},
                                  {"R", "new.txt", "old.txt", "10", "0", "0"},
                                  {"M", "old.txt", "", "10", "1", "0"},
                                  {"A", "old.txt", "", "9", "9", "0"},
                              }));
  // Stops the test here on a wrong size, since records[4] would otherwise read past the end.
  ASSERT_EQ(records.size(), 5u);
  auto newest = records[0], gone = records[1], rename = records[2], oldest = records[4];
  EXPECT_EQ(newest["Hash"], again);
  EXPECT_EQ(newest["Blob"], blob(again + ":new.txt"));
  EXPECT_EQ(gone["Hash"], deleted);
  EXPECT_EQ(gone["Blob"], "");
  EXPECT_EQ(rename["Hash"], renamed);
  EXPECT_EQ(rename["Blob"], blob(renamed + ":new.txt"));
  EXPECT_EQ(oldest["Hash"], added);
  // Asked from an older commit, the history stops there.
  EXPECT_EQ(revisions(added, "old.txt").size(), 1u);
}

TEST_F(Timeline, OnlyTheFirstParentChainCounts) {
  repo.write("f.txt", "base\n");
  repo.commit("base");
  repo.git({"checkout", "-q", "-b", "side"});
  repo.write("f.txt", "base\nside\n");
  const std::string side = repo.commit("side edit");
  repo.git({"checkout", "-q", "main"});
  // Touches another file, so main moves on without a conflict and without a revision of f.txt.
  repo.write("g.txt", "g\n");
  repo.commit("main edit");
  repo.git({"merge", "-q", "--no-ff", "--no-edit", "side"});
  const std::string merge = repo.head();
  const auto records = revisions(merge, "f.txt");
  // Two of the four commits count: base and the merge. The main edit leaves f.txt alone, and the
  // side edit is reached only through the merge's second parent.
  ASSERT_EQ(records.size(), 2u);
  auto top = records[0];
  EXPECT_EQ(top["Hash"], merge);  // the merge brings the change in; the side commit is not listed
  EXPECT_EQ(top["Kind"], "M");
  EXPECT_EQ(top["Add"], "1");
  EXPECT_NE(top["Hash"], side);
}

TEST_F(Timeline, UncountedVersions) {
  // The explicit length keeps the two NUL bytes, which a plain C string would cut off.
  repo.write("icon.bin", std::string("\x89PNG\0\0", 6));
  std::filesystem::create_symlink("target.txt", repo.root() + "/link");
  // 16 MiB whose last byte is the one line feed, so the file sits exactly at the limit and has 1
  // line.
  std::string huge(16777216, 'h');
  huge.back() = '\n';
  repo.write("huge.txt", huge);
  repo.commit("add");
  repo.write("icon.bin", std::string("\x89PNG\0\1", 6));
  repo.remove("link");
  std::filesystem::create_symlink("elsewhere.txt", repo.root() + "/link");
  repo.write("huge.txt", huge + "x\n");
  const std::string tip = repo.commit("change");

  // Both versions of a binary file and of a symbolic link come back without a blob and with -1 for
  // the lines.
  for (const std::string path : {"icon.bin", "link"}) {
    const auto records = revisions(tip, path);
    ASSERT_EQ(records.size(), 2u) << path;
    for (auto r : records) {
      EXPECT_EQ(r["Blob"], "") << path;
      EXPECT_EQ(r["Lines"], "-1") << path;
    }
  }
  for (auto r : revisions(tip, "icon.bin")) {
    EXPECT_EQ(r["Add"], "0");
    EXPECT_EQ(r["Del"], "0");
  }
  // Exactly at the limit is counted, one byte over is not; the blob is kept either way.
  const auto big = revisions(tip, "huge.txt");
  ASSERT_EQ(big.size(), 2u);
  auto over = big[0], exact = big[1];
  EXPECT_EQ(over["Lines"], "-1");
  EXPECT_EQ(over["Blob"], blob(tip + ":huge.txt"));
  EXPECT_EQ(exact["Lines"], "1");
}

TEST_F(Timeline, NoHistoryAndBadArguments) {
  repo.write("a.txt", "a\n");
  const std::string tip = repo.commit("a");
  // A path without history is a success with a null list. revisions() would report that as a
  // failure, so the text is searched directly.
  const Ran none = timeline(tip, "never.txt");
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("\"Revisions\":null"), std::string::npos) << none.out;
  // An empty message means the wording is git's and only "fatal" is looked for. HEAD is refused
  // although git could resolve it, while forty f's have the form of a full hash and fail only once
  // git finds no such object.
  for (const auto& [commit, path, message] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {tip, "", "Select a file"},
           {"HEAD", "a.txt", "Invalid object"},
           {std::string(40, 'f'), "a.txt", ""}}) {
    const Ran ran = timeline(commit, path);
    EXPECT_EQ(ran.status, 1) << path;
    EXPECT_EQ(ran.out, "");
    if (!message.empty()) EXPECT_EQ(ran.err, message + "\n");
    else EXPECT_NE(ran.err.find("fatal"), std::string::npos) << ran.err;  // git's own text
  }
}

TEST_F(Timeline, SpecialPathsComeBackExactly) {
  // Git quotes tabs, line feeds, quotes and backslashes in its ordinary output, and reads a
  // leading colon in a path argument as pathspec syntax. Names must survive both.
  const std::vector<std::string> names = {"tab\there.txt", "new\nline.txt", "quote\"d \\.txt",
                                          "\nleading.txt", "@at.txt", ":colon.txt"};
  // The first line differs from file to file, so each rename has just one old file with the same
  // content to pair with. That line and the six numbers give the 7 lines checked below.
  for (size_t i = 0; i < names.size(); ++i)
    repo.write(names[i], "file " + std::to_string(i) + "\n1\n2\n3\n4\n5\n6\n");
  repo.commit("add");
  for (const auto& name : names) repo.git({"mv", name, "moved " + name});
  const std::string tip = repo.commit("rename");
  for (const auto& name : names) {
    const auto records = revisions(tip, "moved " + name);
    ASSERT_EQ(records.size(), 2u) << name;
    auto rename = records[0], add = records[1];
    EXPECT_EQ(rename["Kind"], "R") << name;
    EXPECT_EQ(rename["Path"], "moved " + name);
    EXPECT_EQ(rename["Old"], name);
    EXPECT_EQ(add["Path"], name);
    EXPECT_EQ(add["Lines"], "7") << name;
  }
  // A byte that is not UTF-8 reaches the JSON as a replacement, not as a quoted escape.
  repo.write("caf\xe9.txt", "x\n");
  const std::string latin = repo.commit("latin");
  const Ran ran = timeline(latin, "caf\xe9.txt");
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("\"Path\":\"caf\\ufffd.txt\""), std::string::npos) << ran.out;
}

TEST_F(Timeline, APathThatWasAFolderStartsWhenItBecameTheFile) {
  repo.write("p/x", "1\n");
  repo.write("p/y", "2\n");
  repo.commit("folder");
  // This commit changes something below p while p is still a folder, so it must not appear as a
  // revision of the file p.
  repo.write("p/x", "1\n3\n");
  repo.commit("inside the folder");
  repo.remove("p/x");
  repo.remove("p/y");
  // The folder has to go before a file of the same name can be written.
  repo.remove("p");  // the emptied folder
  repo.write("p", "file\n");
  const std::string became = repo.commit("folder becomes a file");
  repo.write("p", "file\nmore\n");
  const std::string edited = repo.commit("edit");
  const auto records = revisions(edited, "p");
  EXPECT_EQ(summary(records), (std::vector<Row>{{"M", "p", "", "2", "1", "0"},
                                                {"A", "p", "", "1", "1", "0"}}));
  ASSERT_EQ(records.size(), 2u);
  // The oldest revision is the commit that replaced the folder, listed as an addition with its one
  // line.
  EXPECT_EQ(records[1].at("Hash"), became);
}

}  // namespace
