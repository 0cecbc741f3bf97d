// blame: attribution records, the refusals before git blame runs, and paths
// that git prints quoted.

#include "fixture.h"
#include "git_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Blame : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;

  Ran blame(const std::string& commit, const std::string& path) {
    return home.run({"blame", repo.root(), commit, path});
  }
  // For calls that must succeed: status 0, nothing on stderr and a list that is not null. After a
  // failure it returns an empty list, so the caller's size check fails too. Refusals are tested
  // through blame, which checks nothing.
  std::vector<Record> lines(const std::string& commit, const std::string& path) {
    const Ran ran = blame(commit, path);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    const auto records = resultRecords(ran.out, "Blame");
    EXPECT_TRUE(records.has_value()) << "Blame is null";
    return records.value_or(std::vector<Record>{});
  }
};

TEST_F(Blame, AttributesEachLineToTheCommitThatLastChangedIt) {
  // Windows line ends and no final line feed.
  repo.write("a.txt", "one\r\ntwo\r\nthree");
  const std::string root = repo.commit("root", {"Ada Example", "ada@example.com", 1700000000});
  // Only the middle line changes, so the lines around it must still point to the root commit.
  repo.write("a.txt", "one\r\nTWO\r\nthree");
  const std::string second = repo.commit("second", {"Bo Other", "bo@example.com", 1700000500});

  const auto rows = lines(second, "a.txt");
  ASSERT_EQ(rows.size(), 3u);
  // Code holds no carriage return although the file has them. Previous and Old are filled only for
  // the line whose commit had an earlier version of the file to point to.
  const std::vector<std::vector<std::string>> expected = {
      // Hash, Author, Previous, Old, Code, Line, Original, Date
      {root, "Ada Example", "", "", "one", "1", "1", "1700000000"},
      {second, "Bo Other", root, "a.txt", "TWO", "2", "2", "1700000500"},
      {root, "Ada Example", "", "", "three", "3", "3", "1700000000"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    // Copied because looking up a field with [] needs a record that is not const.
    auto row = rows[i];
    EXPECT_EQ(row["Hash"], expected[i][0]) << i;
    EXPECT_EQ(row["Author"], expected[i][1]) << i;
    EXPECT_EQ(row["Path"], "a.txt") << i;
    EXPECT_EQ(row["Previous"], expected[i][2]) << i;
    EXPECT_EQ(row["Old"], expected[i][3]) << i;
    EXPECT_EQ(row["Code"], expected[i][4]) << i;
    EXPECT_EQ(row["Line"], expected[i][5]) << i;
    EXPECT_EQ(row["Original"], expected[i][6]) << i;
    EXPECT_EQ(row["Date"], expected[i][7]) << i;
  }
  // At the root commit the same file is the root's alone.
  EXPECT_EQ(lines(root, "a.txt")[1]["Code"], "two");
}

TEST_F(Blame, LinesMovedByAnEditKeepTheirOriginalNumbers) {
  repo.write("m.txt", "a\nb\n");
  const std::string root = repo.commit("root");
  repo.write("m.txt", "new\na\nb\n");
  const std::string second = repo.commit("prepend");
  const auto rows = lines(second, "m.txt");
  ASSERT_EQ(rows.size(), 3u);
  auto moved = rows[2];
  EXPECT_EQ(moved["Hash"], root);
  EXPECT_EQ(moved["Line"], "3");
  // Line is the position in the revision asked for, Original the position in the commit named by
  // Hash: b was second there and is third now.
  EXPECT_EQ(moved["Original"], "2");
}

TEST_F(Blame, EmptyFileGivesAnEmptyList) {
  repo.write("empty.txt", "");
  const std::string tip = repo.commit("empty");
  const Ran ran = blame(tip, "empty.txt");
  ASSERT_EQ(ran.status, 0) << ran.err;
  // The raw output is searched so that an empty list is told apart from null.
  EXPECT_NE(ran.out.find("\"Blame\":[]"), std::string::npos) << ran.out;
}

TEST_F(Blame, LimitsHoldAtTheirExactBoundaries) {
  std::string big;
  for (int i = 0; i < 40; ++i) big += std::string(49999, 'y') + "\n";  // 2000000 bytes
  repo.write("exact.txt", big);
  // One byte over the size limit, but only 41 lines, so the line limit plays no part.
  repo.write("over.txt", big + "z");
  std::string many;
  // Two bytes a line make 100000 bytes, far below the size limit, so these files test the line
  // count alone.
  for (int i = 0; i < 50000; ++i) many += "x\n";
  repo.write("lines.txt", many);
  repo.write("more.txt", many + "\n");
  // The last line without a line feed does not count against the limit.
  repo.write("unterminated.txt", many + "tail");
  const std::string tip = repo.commit("sizes");

  EXPECT_EQ(lines(tip, "exact.txt").size(), 40u);
  EXPECT_EQ(lines(tip, "lines.txt").size(), 50000u);
  const auto tail = lines(tip, "unterminated.txt");
  ASSERT_EQ(tail.size(), 50001u);
  EXPECT_EQ(Record(tail.back())["Code"], "tail");
  for (const auto& [path, message] : std::vector<std::pair<std::string, std::string>>{
           {"over.txt", "Blame is limited to 2 MB."},
           {"more.txt", "Blame is limited to 50,000 lines."}}) {
    const Ran ran = blame(tip, path);
    EXPECT_EQ(ran.status, 1) << path;
    EXPECT_EQ(ran.out, "") << path;
    EXPECT_EQ(ran.err, message + "\n") << path;
  }
}

TEST_F(Blame, RefusesAnythingButTheOneRegularFileAsked) {
  repo.write("web/state.ts", "x\n");
  repo.write("web/view.ts", "y\n");
  repo.write("only/one.txt", "z\n");
  // The explicit length keeps the zero byte and what follows it; a plain literal would end after
  // the a. That byte makes the file binary.
  repo.write("bin.dat", std::string("a\0b\n", 4));
  // The target is itself accepted as a regular file, so the refusal is about the link.
  std::filesystem::create_symlink("web/state.ts", repo.root() + "/link");
  repo.commit("files");
  // A submodule entry: a commit id in the tree.
  repo.git({"update-index", "--add", "--cacheinfo", "160000," + repo.head() + ",sub"});
  repo.git({"commit", "-q", "-m", "submodule"});
  const std::string tip = repo.head();

  const std::string regular = "Choose a regular file at this revision.";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"web", regular},
      {"web/", regular},
      {"only", regular},  // a folder with one file lists that file, not itself
      {"only/", regular},
      {"missing.txt", regular},
      {"", regular},
      {"web/state.ts/", regular},
      {"link", regular},
      {"sub", regular},
      {"bin.dat", "Binary files have no line attribution."},
  };
  for (const auto& [path, message] : cases) {
    const Ran ran = blame(tip, path);
    EXPECT_EQ(ran.status, 1) << path;
    EXPECT_EQ(ran.out, "") << path;
    EXPECT_EQ(ran.err, message + "\n") << path;
  }
  // A shortened id is refused even though it fits one commit: callers must pass the full hash.
  EXPECT_EQ(blame(tip.substr(0, 12), "web/state.ts").err, "Invalid object\n");
}

TEST_F(Blame, PathsThatGitQuotesComeBackExactly) {
  // Git quotes names holding tabs, quotes, backslashes or line feeds, and by default bytes above
  // ASCII. The name with a space is printed bare and must come through unchanged as well.
  const std::vector<std::string> names = {"tab\there.txt", "quote\"d.txt", "back\\slash.txt",
                                          "new\nline.txt", "space d.txt", "caf\xc3\xa9.txt"};
  // Eight common lines keep the old and the edited file similar enough for git to see a rename.
  // With the first line and the added one that makes the 10 rows expected below.
  const std::string body = "1\n2\n3\n4\n5\n6\n7\n8\n";
  // Distinct contents, so that each rename pairs with its own source.
  for (size_t i = 0; i < names.size(); ++i)
    repo.write(names[i], "file " + std::to_string(i) + "\n" + body);
  repo.commit("add");
  for (size_t i = 0; i < names.size(); ++i) {
    repo.git({"mv", names[i], "moved " + names[i]});
    repo.write("moved " + names[i], "file " + std::to_string(i) + "\n" + body + "second\n");
  }
  const std::string tip = repo.commit("rename and edit");
  for (const auto& name : names) {
    const auto rows = lines(tip, "moved " + name);
    ASSERT_EQ(rows.size(), 10u) << name;
    auto first = rows[0];
    auto second = rows[9];
    EXPECT_EQ(first["Path"], name) << name;  // the root commit saw the old name
    EXPECT_EQ(second["Path"], "moved " + name) << name;
    EXPECT_EQ(second["Old"], name) << name;
  }
}

TEST_F(Blame, NonUtf8PathsAreNeverQuoted) {
  // A lone E9 byte is a letter in Latin-1 but not valid UTF-8, so it cannot be put in JSON as it
  // is.
  repo.write("caf\xe9.txt", "x\n");
  const std::string tip = repo.commit("latin");
  const Ran ran = blame(tip, "caf\xe9.txt");
  ASSERT_EQ(ran.status, 0) << ran.err;
  // The invalid byte reaches the JSON as a replacement, not as git's \351 escape.
  EXPECT_NE(ran.out.find("\"Path\":\"caf\\ufffd.txt\""), std::string::npos) << ran.out;
}

TEST(GitPath, UnquotesWhatGitQuotes) {
  // Only text that begins with a quote is decoded; quotes further in are part of the name. Octal
  // escapes stand for single bytes, so \303\251 becomes the two bytes of one UTF-8 letter.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain.txt", "plain.txt"},
      {"", ""},
      {"not\"quoted\"", "not\"quoted\""},
      {"\"a\\tb\"", "a\tb"},
      {"\"q\\\"q\"", "q\"q"},
      {"\"back\\\\slash\"", "back\\slash"},
      {"\"caf\\303\\251\"", "caf\xc3\xa9"},
      {"\"\\a\\b\\f\\n\\r\\v\"", "\a\b\f\n\r\v"},
      {"\"\"", ""},
  };
  for (const auto& [quoted, path] : cases) EXPECT_EQ(gitPath(quoted), path) << quoted;
}

TEST(GitPath, RefusesBrokenQuoting) {
  // In turn: no closing quote (twice), an unknown escape, a last quote that is itself escaped,
  // octal 400, which is 256 and too large for a byte, an octal escape with two digits instead of
  // three, and a bare quote inside.
  for (const std::string text : {"\"", "\"open", "\"bad\\q\"", "\"end\\\"", "\"\\400\"",
                                 "\"\\12\"", "\"in\"side\""}) {
    try {
      gitPath(text);
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the remaining texts.
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "invalid syntax") << text;
    }
  }
}

}  // namespace
