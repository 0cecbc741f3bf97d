// show, diff, before, source, grep, search and deleted over small repositories.

#include "fixture.h"

#include <gtest/gtest.h>

namespace {

// Puts the repository's path behind the command word, so a test lists only the word and what
// follows the path. run() is for answers that may fail or are checked as raw JSON; text() requires
// success and returns the decoded text.
class TextQueries : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;

  Ran run(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{arguments[0], repo.root()};
    all.insert(all.end(), arguments.begin() + 1, arguments.end());
    return home.run(all);
  }
  std::string text(const std::vector<std::string>& arguments) {
    const Ran ran = run(arguments);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    return resultText(ran.out);
  }
  std::string blob(const std::string& revision) { return trimmed(repo.git({"rev-parse", revision})); }
};

TEST_F(TextQueries, ShowRootCommitAndLimitToAPath) {
  repo.write("a.txt", "alpha\n");
  repo.write("b.txt", "beta\n");
  const std::string root = repo.commit("root");
  const std::string all = text({"show", root, ""});
  EXPECT_NE(all.find("+alpha"), std::string::npos);
  EXPECT_NE(all.find("+beta"), std::string::npos);
  EXPECT_NE(all.find("2 files changed"), std::string::npos);
  EXPECT_NE(all.back(), '\n');
  // Positions count from the command word as 0, with the repository's path at 1, so b.txt is at
  // position 4.
  const std::string one = text({"show", root, "", "b.txt"});
  EXPECT_EQ(one.find("+alpha"), std::string::npos);
  EXPECT_NE(one.find("+beta"), std::string::npos);
  // Position 4 empty, position 5 set: only position 5 limits.
  const std::string fifth = text({"show", root, "", "", "a.txt"});
  EXPECT_NE(fifth.find("+alpha"), std::string::npos);
  EXPECT_EQ(fifth.find("+beta"), std::string::npos);
}

TEST_F(TextQueries, DiffWithBothPathsShowsARenameWhole) {
  repo.write("old.txt", "one\ntwo\nthree\n");
  const std::string first = repo.commit("first");
  repo.git({"mv", "old.txt", "new.txt"});
  // Committed together with the rename, so that its absence from the patch shows the limit to the
  // two given paths.
  repo.write("other.txt", "x\n");
  const std::string second = repo.commit("rename");
  const std::string patch = text({"diff", first, second, "new.txt", "old.txt"});
  EXPECT_NE(patch.find("new.txt"), std::string::npos);
  EXPECT_EQ(patch.find("other.txt"), std::string::npos);
}

TEST_F(TextQueries, BeforeAndSourceKeepBytesAndRespectTheLimit) {
  // One file of exactly 2000000 bytes and one a single byte longer: the limit itself is still
  // accepted.
  repo.write("exact.txt", std::string(2000000, 'e'));
  repo.write("over.txt", std::string(2000001, 'o'));
  repo.write("latin.txt", "caf\xe9\n<&>\n");
  repo.write("nul.bin", std::string("a\0b", 3));
  const std::string tip = repo.commit("files");
  EXPECT_EQ(text({"before", tip, "exact.txt"}).size(), 2000000u);
  EXPECT_EQ(text({"source", blob("HEAD:exact.txt")}).size(), 2000000u);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"before", tip, "over.txt"}, {"source", blob("HEAD:over.txt")}}) {
    const Ran ran = run(args);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "Preview limit is 2 MB\n");
    EXPECT_EQ(ran.out, "");
  }
  const Ran latin = run({"source", blob("HEAD:latin.txt")});
  EXPECT_NE(latin.out.find("\"Text\":\"caf\\ufffd\\n\\u003c\\u0026\\u003e\\n\""), std::string::npos)
      << latin.out;
  // For content with a NUL, source answers with this fixed text and still succeeds.
  EXPECT_EQ(text({"source", blob("HEAD:nul.bin")}), "Binary file");
  // before makes no binary test.
  EXPECT_EQ(text({"before", tip, "nul.bin"}), std::string("a\0b", 3));
  const Ran missing = run({"before", tip, "absent.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err, "");
}

TEST_F(TextQueries, SourceOfWhatIsNoReadableBlobFailsWithGitsText) {
  repo.write("dir/a.txt", "a\n");
  const std::string tip = repo.commit("one");
  const std::string missing(40, '1');
  // What git says about each object when asked its size, then for its contents.
  const auto git = [&](const std::vector<std::string>& arguments) {
    return runProgram("/usr/bin/git", arguments, {"PATH=/usr/bin:/bin"}, repo.root());
  };
  const struct {
    std::string id;
    // The missing object already fails when its size is asked for. The tree and the commit do have
    // a size, so they fail only when their contents are requested as a blob.
    std::string expected;
  } cases[] = {
      {missing, git({"cat-file", "-s", missing}).err},
      {blob("HEAD:dir"), git({"cat-file", "blob", blob("HEAD:dir")}).err},
      {tip, git({"cat-file", "blob", tip}).err},
  };
  for (const auto& c : cases) {
    // Makes sure that git did complain; an empty expectation would prove nothing about the
    // message.
    ASSERT_NE(c.expected, "");
    const Ran ran = run({"source", c.id});
    EXPECT_EQ(ran.status, 1) << c.id;
    EXPECT_EQ(ran.out, "") << c.id;
    EXPECT_EQ(ran.err, c.expected + "\n") << c.id;
  }
}

TEST_F(TextQueries, PathsAreTakenLiterally) {
  // Read as a pattern, star*.txt would match starry.txt too, so a wrong reading shows up in the
  // answers below.
  repo.write("star*.txt", "star\n");
  repo.write("starry.txt", "starry\n");
  repo.write("-dash.txt", "dash\n");
  const std::string tip = repo.commit("odd names");
  EXPECT_EQ(text({"before", tip, "star*.txt"}), "star\n");
  EXPECT_EQ(text({"before", tip, "-dash.txt"}), "dash\n");
  const std::string one = text({"show", tip, "", "star*.txt"});
  EXPECT_EQ(one.find("starry"), std::string::npos);
  // A path that climbs out of the repository is refused, even though it ends in the name of a file
  // that exists.
  const Ran up = run({"before", tip, "../repo/star*.txt"});
  EXPECT_EQ(up.status, 1);
}

TEST_F(TextQueries, GrepListsPathsEndedByNul) {
  repo.write("a.txt", "needle\n");
  repo.write("dir:with:colons.txt", "a needle here\n");
  repo.write("b.txt", "hay\n");
  // The length of 7 keeps the final NUL, which makes the file binary. It contains the text but is
  // not listed.
  repo.write("bin.dat", std::string("needle\0", 7));
  const std::string tip = repo.commit("grep");
  // The length is needed because of the NULs inside: 5 + 1 bytes for a.txt and 19 + 1 for the
  // other path make 26. A NUL after each path keeps names with colons unambiguous.
  EXPECT_EQ(text({"grep", tip, "needle"}), std::string("a.txt\0dir:with:colons.txt\0", 26));
  EXPECT_EQ(text({"grep", tip, "absent"}), "");
  // A text starting with "-" is a pattern, not an option.
  repo.write("c.txt", "-v\n");
  const std::string next = repo.commit("dash");
  EXPECT_EQ(text({"grep", next, "-v"}), std::string("c.txt\0", 6));
  const Ran shown = run({"grep", next, "needle"});
  EXPECT_NE(shown.out.find("a.txt\\u0000"), std::string::npos);
}

TEST_F(TextQueries, SearchFindsCommitsChangingTheCount) {
  repo.write("a.txt", "one\n");
  const std::string first = repo.commit("first", {.date = 1700000000});
  repo.write("a.txt", "one\ntoken\n");
  const std::string second = repo.commit("second", {.date = 1700000100});
  repo.write("a.txt", "one\ntoken\nmore\n");
  const std::string third = repo.commit("third", {.date = 1700000200});
  repo.write("a.txt", "one\n");
  const std::string fourth = repo.commit("fourth", {.date = 1700000300});
  // The number of occurrences goes from 0 to 1 in the second commit and back to 0 in the fourth.
  // The third edits the file but leaves the count at 1, so it is not listed. The newest comes
  // first, with no newline at the end.
  EXPECT_EQ(text({"search", fourth, "token"}), fourth + "\n" + second);
  EXPECT_EQ(text({"search", fourth, "absent"}), "");
  EXPECT_EQ(text({"search", fourth, ""}), "");
  // Taken as an option, --all would change which commits are searched; taken as text, it occurs
  // nowhere.
  EXPECT_EQ(text({"search", third, "--all"}), "");
  // Texts git could take for its own words are searched for like any other.
  repo.write("a.txt", "one\n--\n-S\n");
  // The only commit that brings a dash into the file, so each of the three texts must find this
  // one and no other.
  const std::string fifth = repo.commit("dashes", {.date = 1700000400});
  for (const char* dashes : {"--", "-S", "-"})
    EXPECT_EQ(text({"search", fifth, dashes}), fifth) << dashes;
  (void)first;
}

TEST_F(TextQueries, DeletedListsOneIdPerMatchingPath) {
  repo.write("keep.txt", "k\n");
  repo.write("old/one.txt", "1\n");
  repo.write("old/two.txt", "2\n");
  repo.write("other.txt", "o\n");
  repo.commit("first", {.date = 1700000000});
  repo.remove("old/one.txt");
  repo.remove("old/two.txt");
  const std::string both = repo.commit("delete both", {.date = 1700000100});
  repo.remove("other.txt");
  const std::string last = repo.commit("delete other", {.date = 1700000200});
  // Two paths match, so the id of their common commit is given twice, and here each id ends with a
  // newline.
  EXPECT_EQ(text({"deleted", last, "old/"}), both + "\n" + both + "\n");
  EXPECT_EQ(text({"deleted", last, "other"}), last + "\n");
  // An empty text matches every path, unlike in search, where it finds nothing.
  EXPECT_EQ(text({"deleted", last, ""}), last + "\n" + both + "\n" + both + "\n");
  EXPECT_EQ(text({"deleted", last, "absent"}), "");
}

TEST_F(TextQueries, DeletedTellsPathsThatLookLikeHeadersFromHeaders) {
  // "@" and as many digits as an id has, first and last among a commit's paths.
  const std::string lookalike = "@" + std::string(40, 'a');
  repo.write(lookalike, "1\n");
  repo.write("@", "2\n");
  repo.write("zzz", "3\n");
  // Never deleted, so its path must not add an id to any answer.
  repo.write("keep", "4\n");
  repo.commit("first", {.date = 1700000000});
  repo.remove(lookalike);
  repo.remove("zzz");
  const std::string one = repo.commit("delete two", {.date = 1700000100});
  repo.remove("@");
  const std::string two = repo.commit("delete one", {.date = 1700000200});
  EXPECT_EQ(text({"deleted", two, ""}), two + "\n" + one + "\n" + one + "\n");
  // Only the long path contains this text. If it were taken for a header, its commit would lose a
  // match or a wrong id would be printed.
  EXPECT_EQ(text({"deleted", two, "aaaa"}), one + "\n");
  // Both the single "@" and the long path match, so each of the two deleting commits is listed
  // once.
  EXPECT_EQ(text({"deleted", two, "@"}), two + "\n" + one + "\n");
}

}  // namespace
