// overview and index: the branch summary, its cache reuse and its reads.

#include "digest.h"
#include "fixture.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

const std::string kReading = "{\"progress\":\"Reading commit history\u2026\"}\n";
const std::string kMeasuring = "{\"progress\":\"Measuring tracked files\u2026\"}\n";

// The fields of a result that the tests compare, copied into plain strings so that they outlive
// the JSON parser. commits and authors are filled in the same loop, so equal indexes belong to the
// same commit.
struct Summary {
  std::string branch, tip;
  std::vector<std::string> branches, timeline, commits, authors;
  size_t files = 0;
  bool shallow = false;
};

// Copies each string, because a simdjson string_view points into memory owned by the parser, which
// summary() destroys on return.
std::vector<std::string> texts(simdjson::dom::element e) {
  std::vector<std::string> out;
  for (auto item : simdjson::dom::array(e)) out.emplace_back(std::string_view(item));
  return out;
}

// Also checks that the run exited with 0, so a test may call it and drop the result just to
// require success. A result that does not parse is recorded as a failure and gives an empty
// Summary, and the calling test carries on.
Summary summary(const Ran& ran) {
  EXPECT_EQ(ran.status, 0) << ran.err;
  Summary s;
  simdjson::dom::parser parser;
  const std::string line = resultLine(ran.out);
  simdjson::dom::element root;
  if (parser.parse(line).get(root)) {
    ADD_FAILURE() << "no result in " << ran.out.substr(0, 300);
    return s;
  }
  s.branch = std::string_view(root["Branch"]);
  s.tip = std::string_view(root["Tip"]);
  s.branches = texts(root["Branches"]);
  s.timeline = texts(root["Timeline"]);
  for (auto c : simdjson::dom::array(root["Commits"])) {
    s.commits.emplace_back(std::string_view(c["Hash"]));
    s.authors.emplace_back(std::string_view(c["Author"]));
  }
  s.files = simdjson::dom::array(root["Files"]).size();
  s.shallow = bool(root["Shallow"]);
  return s;
}

// Splits at newlines without keeping them. Text after the last newline is dropped: "a\nb\n" gives
// a and b, while "a\nb" gives only a.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

// A fast-import stream of `count` first-parent commits on main, each changing
// one of seven files; every 1000th commit merges a side commit.
std::string linearHistory(int count, int first = 1) {
  // The stream has a mark per commit, so i doubles as mark, message and file content. first must
  // not leave 500 as its remainder by 1000, because the side commit would then name mark i - 1,
  // which this stream never defines.
  std::string s;
  for (int i = first; i < first + count; ++i) {
    const std::string n = std::to_string(i);
    const std::string content = n + "\n";
    const std::string when = std::to_string(1700000000 + i * 60) + " +0000\n";
    // The side commit starts from main's previous commit and is merged by main's commit i. Its
    // mark is i + 1000000, clear of main's own marks: i = 1500 uses 1001500.
    if (i % 1000 == 500) {
      s += "commit refs/heads/side\nmark :" + std::to_string(i + 1000000) +
           "\ncommitter Side <side@example.com> " + when + "data 4\nside\nfrom :" +
           std::to_string(i - 1) + "\nM 100644 inline side.txt\ndata " +
           std::to_string(content.size()) + "\n" + content + "\n";
    }
    s += "commit refs/heads/main\nmark :" + n + "\ncommitter Ada <ada@example.com> " + when +
         "data " + std::to_string(n.size()) + "\n" + n + "\n";
    // Marks last for one stream only. Within it each commit names its predecessor's mark; a stream
    // that continues an earlier one starts from the branch's present tip instead, and one with
    // first = 1 starts with a root commit.
    if (i > first) s += "from :" + std::to_string(i - 1) + "\n";
    if (i == first && first > 1) s += "from refs/heads/main^0\n";
    // In fast-import, merge only adds a parent and leaves the tree alone, so side.txt never
    // appears among main's files.
    if (i > first && i % 1000 == 500) s += "merge :" + std::to_string(i + 1000000) + "\n";
    // Content is the commit number, so a file differs each time it is written: f1.txt holds 1
    // after commit 1 and 8 after commit 8.
    s += "M 100644 inline f" + std::to_string(i % 7) + ".txt\ndata " +
         std::to_string(content.size()) + "\n" + content + "\n";
  }
  return s;
}

// Each test gets its own engine home and repository. Both last for the whole test, so an entry
// stored by one run is there for the next. An empty branch argument asks for whatever HEAD is on.
class Overview : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;
  Ran overview(const std::string& branch = "") {
    return home.run({"overview", repo.root(), branch});
  }
  Ran index(const std::string& branch = "") { return home.run({"index", repo.root(), branch}); }
  std::vector<std::string> gitList(const std::vector<std::string>& arguments) {
    return lines(repo.git(arguments));
  }
  // The stored value in hex, or "" when there is no such entry. The key is the SHA-256 of root,
  // branch and the word "false", separated by NUL bytes; the shallow clone test looks up "true" in
  // that last place. The separators are added as char, since a "\0" literal would append nothing.
  std::string entry(const std::string& branch) {
    const auto rows = sqlRows(home.database(), "SELECT hex(v) FROM cache WHERE k='" +
                                                   sha256Hex(repo.root() + '\0' + branch +
                                                             '\0' + "false") + "'");
    return rows.empty() ? "" : rows[0];
  }
  // Takes the row with the highest rowid as the newest. This works for an entry written again only
  // if that write gives its row a new rowid rather than updating it in place.
  std::string newestKey() {
    const auto rows = sqlRows(home.database(), "SELECT k FROM cache ORDER BY rowid DESC LIMIT 1");
    return rows.empty() ? "" : rows[0];
  }
};

TEST(OverviewDemo, SummarisesMainAndRepeatsItselfFromTheCache) {
  EngineHome home;
  const std::string root = trimmed(home.run({"demo"}).out);
  const Ran first = home.run({"overview", root, ""});
  EXPECT_EQ(first.out.rfind(kReading + kMeasuring, 0), 0u);
  const Summary s = summary(first);
  EXPECT_EQ(s.branch, "main");
  EXPECT_EQ(s.branches, (std::vector<std::string>{"feature", "main"}));
  // One commit fewer than in Commits: the timeline follows first parents, so a commit reached only
  // through a merge's other parent is missing from it.
  EXPECT_EQ(s.timeline.size(), 139u);
  ASSERT_EQ(s.commits.size(), 140u);
  // The two lists run in opposite directions: Commits has the newest first and Timeline the newest
  // last, so the tip is at the front of one and the back of the other.
  EXPECT_EQ(s.commits.front(), s.tip);
  EXPECT_EQ(s.timeline.back(), s.tip);
  EXPECT_EQ(s.files, 17u);
  // The first run left the branch empty and this one names main, yet both lead to the same entry.
  // An answer from the cache is the result line alone, without progress lines.
  const Ran second = home.run({"overview", root, "main"});
  EXPECT_EQ(second.out, resultLine(first.out) + "\n");
}

TEST_F(Overview, RecordsFormatEveryKindOfCommit) {
  repo.write("a.txt", "one\ntwo\n");
  // The length is given because the literal would otherwise end at its first NUL. The NUL also
  // makes git treat the file as binary, which is why its counts are 0 and 0 below.
  repo.write("b.bin", std::string("\0\1\2", 3));
  const std::string root = repo.commit("root");
  repo.git({"checkout", "-q", "-b", "side"});
  repo.write("side.txt", "s\n");
  const std::string side = repo.commit("side work");
  repo.git({"checkout", "-q", "main"});
  // The content stays the same, so the move is recorded as one change with an old path and no
  // added or deleted lines.
  repo.git({"mv", "a.txt", "renamed.txt"});
  repo.write("b.bin", std::string("\0\3", 2));
  const std::string rename = repo.commit("rename and binary");
  repo.git({"merge", "-q", "--no-ff", "-m", "merge side", "side"});
  const std::string merge = repo.head();
  const std::string empty = repo.commit("nothing");

  const Ran ran = index();
  simdjson::dom::parser parser;
  const std::string line = resultLine(ran.out);
  const simdjson::dom::array commits = parser.parse(line)["Commits"];
  // Each commit is flattened to its parents, a bar, then "old>new added deleted;" for each change.
  // The old path is empty unless the file was renamed, so a new two-line a.txt reads ">a.txt 2
  // 0;".
  std::map<std::string, std::string> byHash;
  for (auto c : commits) {
    std::string text;
    text += std::string_view(c["Parents"]);
    text += "|";
    for (auto x : simdjson::dom::array(c["Changes"])) {
      text += std::string(std::string_view(x["Old"])) + ">" +
              std::string(std::string_view(x["Path"])) + " " +
              std::to_string(int64_t(x["Add"])) + " " + std::to_string(int64_t(x["Del"])) + ";";
    }
    byHash[std::string(std::string_view(c["Hash"]))] = text;
  }
  EXPECT_EQ(byHash.at(root), "|>a.txt 2 0;>b.bin 0 0;");
  // b.bin comes before the rename because the changes are in order of their new path, renamed.txt,
  // and not of a.txt.
  EXPECT_EQ(byHash.at(rename), root + "|>b.bin 0 0;a.txt>renamed.txt 0 0;");
  // The parents are separated by a space with the first parent in front, and a merge lists no
  // changes of its own.
  EXPECT_EQ(byHash.at(merge), rename + " " + side + "|");
  EXPECT_EQ(byHash.at(empty), merge + "|");
  EXPECT_NE(line.find("\"Changes\":[]"), std::string::npos);
  EXPECT_NE(line.find("\"Author\":\"Ada Example \\u003cada@example.com\\u003e\""),
            std::string::npos);
  EXPECT_NE(line.find("\"Message\":\"rename and binary\",\"Parents\":\"" + root +
                      "\",\"Date\":1700000000"),
            std::string::npos);
}

TEST_F(Overview, ANewBranchReusesTheEntryAsItIs) {
  repo.write("a.txt", "1\n");
  repo.commit("one");
  const Summary before = summary(overview());
  const std::string stored = entry("main");
  // main's tip does not move, so there is nothing to read and no progress is shown. Only the list
  // of branches differs.
  repo.git({"branch", "topic"});
  const Ran ran = overview("main");
  EXPECT_EQ(ran.out.find("progress"), std::string::npos);
  const Summary after = summary(ran);
  EXPECT_EQ(after.branches, (std::vector<std::string>{"main", "topic"}));
  EXPECT_EQ(after.commits, before.commits);
  // The answer now names topic but the stored bytes are the same, so the branch list of an answer
  // cannot simply be the one saved with the entry.
  EXPECT_EQ(entry("main"), stored);
}

TEST_F(Overview, ANewCommitIsReadAloneAndPutFirst) {
  repo.write("a.txt", "1\n");
  repo.commit("one", {"Old Name", "ada@example.com", 1700000000});
  repo.write("b.txt", "2\n");
  repo.commit("two");
  const Summary before = summary(overview());
  repo.git({"branch", "other"});
  overview("other");  // another entry is now the newest
  repo.write("c.txt", "3\n");
  const std::string added = repo.commit("three");
  const Ran ran = overview();
  EXPECT_EQ(ran.out.rfind(kReading + kMeasuring, 0), 0u);
  const Summary after = summary(ran);
  ASSERT_EQ(after.commits.size(), 3u);
  EXPECT_EQ(after.commits[0], added);
  // The commits from before must follow unchanged behind the new one.
  EXPECT_EQ(std::vector<std::string>(after.commits.begin() + 1, after.commits.end()),
            before.commits);
  EXPECT_EQ(after.files, 3u);
  // The run for other had put its entry on top, so main's key is the newest again only if this run
  // stored main anew.
  EXPECT_EQ(newestKey(), sha256Hex(repo.root() + '\0' + "main" + '\0' + "false"));
  // The same answer as a full read.
  EXPECT_EQ(resultLine(index().out), resultLine(ran.out));
}

// The saved tip ends up as the second parent of the new tip. It is an ancestor, but not on the
// first-parent line: the right timeline is one, side, merge, while adding to the saved timeline
// would give one, two, merge.
TEST_F(Overview, AMergeBypassingTheSavedTipKeepsTheFirstParentLine) {
  repo.write("a.txt", "1\n");
  repo.commit("one");
  repo.git({"checkout", "-q", "-b", "side"});
  repo.write("s.txt", "s\n");
  const std::string side = repo.commit("side");
  repo.git({"checkout", "-q", "main"});
  repo.write("a.txt", "2\n");
  const std::string saved = repo.commit("two");
  summary(overview("main"));
  // main moves to a merge whose first parent is the side line.
  repo.git({"checkout", "-q", "side"});
  repo.git({"merge", "-q", "--no-ff", "-m", "merge main", "main"});
  // git refuses to force a branch that is checked out, so main is moved while side is the current
  // branch.
  repo.git({"branch", "-f", "main", "side"});
  const Ran incremental = overview("main");
  EXPECT_EQ(incremental.out.rfind(kReading, 0), 0u);
  const Summary s = summary(incremental);
  EXPECT_EQ(s.timeline, gitList({"rev-list", "--first-parent", "--reverse", "main"}));
  EXPECT_EQ(std::count(s.timeline.begin(), s.timeline.end(), saved), 0);
  EXPECT_EQ(std::count(s.timeline.begin(), s.timeline.end(), side), 1);
  EXPECT_EQ(resultLine(index("main").out), resultLine(incremental.out));
}

TEST_F(Overview, ARewrittenBranchOrAnEditedMailmapIsReadWhole) {
  repo.write("a.txt", "1\n");
  repo.commit("one", {"Old Name", "ada@example.com", 1700000000});
  repo.write("b.txt", "2\n");
  const std::string dropped = repo.commit("two");
  summary(overview());
  // The stored tip is no longer an ancestor of the branch, so its commits cannot be kept: the one
  // called "two" has to vanish from the answer.
  repo.git({"reset", "-q", "--hard", "HEAD~1"});
  repo.write("c.txt", "3\n");
  repo.commit("rewritten");
  Summary s = summary(overview());
  EXPECT_EQ(s.commits, gitList({"rev-list", "HEAD"}));
  EXPECT_EQ(std::count(s.commits.begin(), s.commits.end(), dropped), 0);

  // This commit is an ordinary step forward from the stored tip, but the mailmap also changes the
  // author shown for older commits. Taking those from the entry would leave the old names in
  // place.
  repo.write(".mailmap", "New Name <ada@example.com>\n");
  repo.commit("map names");
  s = summary(overview());
  for (const std::string& author : s.authors) EXPECT_EQ(author, "New Name <ada@example.com>");
}

// The label "Detached HEAD" stands in the key where a branch name would be, so this entry is
// separate from main's.
TEST_F(Overview, DetachedHeadHasItsOwnEntry) {
  repo.write("a.txt", "1\n");
  const std::string first = repo.commit("one");
  repo.write("a.txt", "2\n");
  repo.commit("two");
  repo.git({"checkout", "-q", "--detach", first});
  const Summary s = summary(overview());
  EXPECT_EQ(s.branch, "Detached HEAD");
  EXPECT_EQ(s.tip, first);
  // The second commit is still on main, but it is not an ancestor of HEAD and must not be listed.
  EXPECT_EQ(s.commits, std::vector<std::string>{first});
  EXPECT_NE(entry("Detached HEAD"), "");
}

// HEAD names main although no commit exists yet, so the branch is reported with an empty tip and
// the run succeeds.
TEST_F(Overview, AnEmptyRepositoryAnswersWithNothing) {
  const Ran ran = overview();
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out.find("progress"), std::string::npos);
  const Summary s = summary(ran);
  EXPECT_EQ(s.branch, "main");
  EXPECT_EQ(s.tip, "");
  EXPECT_TRUE(s.timeline.empty() && s.commits.empty() && s.branches.empty());
  // Checked in the raw text: lists without items are written as [] and not left out or given as
  // null.
  EXPECT_NE(ran.out.find("\"Timeline\":[],\"Commits\":[],\"Files\":[]"), std::string::npos);
}

TEST_F(Overview, OnlyAnExistingLocalBranchIsAccepted) {
  repo.write("go.mod", "module x\n");
  // go.mod goes into the first of four commits, so main~3 and main:go.mod are things git can
  // resolve. They are refused for not being branch names, not for leading nowhere.
  for (int i = 0; i < 4; ++i) repo.commit("c" + std::to_string(i));
  repo.git({"tag", "v1"});
  // git refuses to point a branch at a blob; the file does not.
  repo.write(".git/refs/heads/blob", repo.git({"rev-parse", "HEAD:go.mod"}));
  repo.git({"checkout", "-q", "HEAD~1"});
  // Expressions, a tag, HEAD, a full ref name, a text like an option and a ref that holds a blob
  // all get the same message, with nothing on standard output.
  for (const std::string branch : {"missing", "main~3", "main@{1}", "main:go.mod", "-x", "v1",
                                   "HEAD", "refs/heads/main", "blob"}) {
    for (const std::string word : {"overview", "index"}) {
      const Ran ran = home.run({word, repo.root(), branch});
      EXPECT_EQ(ran.status, 1) << word << " " << branch;
      EXPECT_EQ(ran.out, "") << word << " " << branch;
      EXPECT_EQ(ran.err, "Branch unavailable\n") << word << " " << branch;
    }
  }
  // HEAD is detached one commit back, so four commits show that the named branch was read and not
  // HEAD.
  EXPECT_EQ(summary(overview("main")).commits.size(), 4u);
  // HEAD on a branch without commits while others exist.
  repo.git({"checkout", "-q", "--orphan", "fresh"});
  // Unlike in an empty repository, an unborn HEAD is an error once other branches exist.
  EXPECT_EQ(overview().err, "Branch unavailable\n");
}

// A path in fast-import's quoted form.
std::string quoted(const std::string& path) {
  std::string out = "\"";
  for (const char c : path) {
    // Without the cast a byte from 0x80 up could be negative where char is signed and would miss
    // the octal case. Such a byte becomes three octal digits: 0xc3 is 3, 0 and 3, written \303.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') out += std::string("\\") + c;
    else if (c == '\t') out += "\\t";
    else if (byte >= 0x80) out += "\\" + std::to_string(byte >> 6) + std::to_string((byte >> 3) & 7) + std::to_string(byte & 7);
    else out += c;
  }
  return out + "\"";
}

// One file change with its content inline. The data count is the exact number of bytes, so content
// may hold newlines or, as for a link's target, end without one.
std::string fileLine(const std::string& mode, const std::string& path, const std::string& content) {
  return "M " + mode + " inline " + quoted(path) + "\ndata " + std::to_string(content.size()) +
         "\n" + content + "\n";
}

TEST_F(Overview, AForwardTipsFilesAreTheStoredOnesWithItsChanges) {
  const std::string gitlink(40, 'a'), moved(40, 'b');
  // With a path the answer can only write lossily the stored files are not
  // taken; the answer must be the same either way.
  for (const bool lossy : {false, true}) {
    Repo fresh;
    std::string root = "commit refs/heads/main\ncommitter A <a@x> 1700000000 +0000\ndata 4\nroot\n";
    // The names starting with a sit around the slash in byte order: '-', '.', '/', '0'. With
    // a0.txt added later, a file list merged in any other order than git's would differ from the
    // full read. The file d is there to become a folder.
    for (const std::string path : {"a/x.txt", "a-b.txt", "a.txt", "keep.txt", "d", "caf\xc3\xa9.txt",
                                   "quote\"back\\slash\ttab<&>.txt", "gone/deep/f.txt"})
      root += fileLine("100644", path, path + "\n");
    root += fileLine("100755", "exec.sh", "echo\n") + fileLine("120000", "link", "a.txt");
    // Mode 160000 records a submodule's commit id, which need not exist in this repository.
    root += "M 160000 " + gitlink + " sub\n";
    // The byte 0xff is never valid in UTF-8, so JSON can only carry this path with a replacement
    // character.
    if (lossy) root += fileLine("100644", "bad\xff.txt", "x\n");
    fresh.fastImport(root + "\n");
    const auto run = [&](const std::string& word) { return home.run({word, fresh.root(), ""}); };
    ASSERT_EQ(run("overview").status, 0);

    // The deletions come before the additions because d turns from a file into a folder: a later
    // "D d" would take d/e.txt with it. "D gone" removes everything below that folder.
    std::string next =
        "commit refs/heads/main\ncommitter A <a@x> 1700000100 +0000\ndata 5\nnext\n"
        "from refs/heads/main^0\nD a-b.txt\nD a/x.txt\nD d\nD gone\n";
    // Besides new and edited files, exec.sh keeps its content but loses its executable mode, and
    // link turns from a symbolic link into a regular file.
    next += fileLine("100644", "a/y.txt", "y\n") + fileLine("100644", "a0.txt", "0\n") +
            fileLine("100644", "zz/new.txt", "new\n") + fileLine("100644", "d/e.txt", "e\n") +
            fileLine("100644", "keep.txt", "kept\nand more\n") +
            fileLine("100644", "exec.sh", "echo\n") + fileLine("100644", "link", "now a file\n");
    next += "M 160000 " + moved + " sub\n";
    fresh.fastImport(next + "\n");
    const Ran forward = run("overview");
    EXPECT_EQ(forward.out.rfind(kReading, 0), 0u) << lossy;
    // The counts measured for the changed files are remembered with the entry.
    for (const auto& [path, lines] : {std::pair{"keep.txt", "2"}, {"zz/new.txt", "1"}}) {
      // The blobs table is looked up by object id, so the path is first resolved to the blob it
      // has on main.
      const std::string id = gitAt(fresh.root(), {"rev-parse", "main:" + std::string(path)});
      EXPECT_EQ(sqlRows(home.database(), "SELECT lines FROM blobs WHERE id='" + id + "'"),
                std::vector<std::string>{lines})
          << path << lossy;
    }
    EXPECT_EQ(resultLine(forward.out), resultLine(run("index").out)) << lossy;
    // Only the text from Files on is searched, because a-b.txt still appears earlier among the
    // changes of the commits.
    const std::string files = forward.out.substr(forward.out.find("\"Files\":["));
    EXPECT_NE(files.find("\"Path\":\"zz/new.txt\""), std::string::npos);
    EXPECT_EQ(files.find("\"Path\":\"a-b.txt\""), std::string::npos);
  }
}

// What a forward read asks of git before it knows that the stored entry leads
// to the tip is used only when it does: each way the tip can move, a long
// answer or a tip the entry no longer leads to gives what a full read gives.
TEST(OverviewForward, EveryWayTheTipMovesGivesTheFullReadsAnswer) {
  // Builds one commit on top of main that adds count files, numbered from first, so the number of
  // new blobs can grow while the number of commits stays at one.
  const auto many = [](int count, int first) {
    std::string s = "commit refs/heads/main\ncommitter A <a@x> " + std::to_string(1800000000 + first) +
                    " +0000\ndata 4\nmany\nfrom refs/heads/main^0\n";
    for (int i = first; i < first + count; ++i)
      s += fileLine("100644", "many/f" + std::to_string(i) + ".txt", std::to_string(i) + " new\n");
    return s + "\n";
  };
  // move changes main after an entry for its first 30 commits has been stored. name is printed
  // with a failed check.
  struct Case {
    const char* name;
    std::function<void(const Repo&)> move;
  };
  const std::vector<Case> cases = {
      {"one commit", [](const Repo& r) { r.fastImport(linearHistory(1, 31)); }},
      // Its log and line fill their pipes before they are read.
      {"3000 commits", [](const Repo& r) { r.fastImport(linearHistory(3000, 31)); }},
      {"few new files", [&](const Repo& r) { r.fastImport(many(3, 0)); }},
      {"many new files", [&](const Repo& r) { r.fastImport(many(150, 0)); }},
      {"rewritten with a new file", [&](const Repo& r) {
         // Three commits are dropped before the new one is added, so the stored tip is no longer
         // behind main.
         r.git({"update-ref", "refs/heads/main", "main~3"});
         r.fastImport(many(2, 500));
       }},
      // The range from the stored tip is the tip's whole history.
      {"unrelated history", [](const Repo& r) {
         Repo other;
         other.fastImport(linearHistory(2500));
         r.git({"fetch", "-q", other.root(), "+main:refs/heads/main"});
       }},
  };
  for (const Case& c : cases) {
    EngineHome home;
    Repo repo;
    repo.fastImport(linearHistory(30));
    // fast-import writes objects and refs but no working files, so the checkout has to put them in
    // place.
    repo.git({"checkout", "-q", "-f", "main"});
    const auto run = [&](const std::string& word) { return home.run({word, repo.root(), ""}); };
    ASSERT_EQ(run("overview").status, 0) << c.name;
    // HEAD leaves main while the case moves it, since git refuses to fetch into the branch that is
    // checked out. Afterwards main is checked out again, so that the empty branch argument and
    // repo.head() mean its new tip.
    repo.git({"checkout", "-q", "--detach"});
    c.move(repo);
    repo.git({"checkout", "-q", "-f", "main"});
    const Ran forward = run("overview");
    EXPECT_EQ(forward.status, 0) << c.name << forward.err;
    // This must come after the forward read: index stores what it finds, and overview would then
    // answer from that entry.
    const Ran full = run("index");
    EXPECT_EQ(resultLine(forward.out), resultLine(full.out)) << c.name;
    EXPECT_EQ(summary(forward).tip, repo.head()) << c.name;
  }
}

TEST_F(Overview, ThresholdOfTheParallelReadGivesTheSameAnswer) {
  // 1998 first-parent commits and two merged side commits: 2000 in all.
  repo.fastImport(linearHistory(1998));
  // This run also stores the entry from which the overview below goes forward.
  Summary s = summary(index());
  EXPECT_EQ(s.timeline.size(), 1998u);
  EXPECT_EQ(s.commits.size(), 2000u);
  EXPECT_EQ(s.commits, gitList({"rev-list", "main"}));
  EXPECT_EQ(s.files, 7u);

  // One more commit: overview reads it alone, index reads all 2001 in
  // parallel batches; both give the same bytes.
  repo.fastImport(linearHistory(1, 1999));
  // Run before the next index, which would store the new tip and leave nothing to read forward.
  const Ran incremental = overview();
  EXPECT_EQ(incremental.out.rfind(kReading, 0), 0u);
  const Ran parallel = index();
  EXPECT_EQ(resultLine(parallel.out), resultLine(incremental.out));
  s = summary(parallel);
  EXPECT_EQ(s.timeline.size(), 1999u);
  EXPECT_EQ(s.commits.size(), 2001u);
  EXPECT_EQ(s.commits, gitList({"rev-list", "main"}));
}

TEST_F(Overview, AFailedBatchEndsInOneMessage) {
  repo.fastImport(linearHistory(4000));
  // Loose objects, so that single blobs can go missing.
  const fs::path packs = repo.root() + "/.git/objects/pack";
  for (const auto& item : fs::directory_iterator(packs)) {
    if (item.path().extension() != ".pack") continue;
    // unpack-objects skips objects the repository already has, packed ones included, so the pack
    // is moved out of the object folder before its contents are fed back in.
    const fs::path aside = repo.root() + "/pack.aside";
    fs::rename(item.path(), aside);
    std::ifstream in(aside, std::ios::binary);
    repo.git({"unpack-objects", "-q"}, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // Removes what is left beside the moved pack, such as its index, so that git finds only the
  // loose objects.
  for (const auto& item : fs::directory_iterator(packs)) fs::remove(item.path());
  // These are the contents written by commits 1000 and 3000, so two places far apart in the
  // history fail. hash-object without -w only computes the id, whose first two digits name the
  // folder of the loose object.
  for (const std::string content : {"1000\n", "3000\n"}) {
    const std::string id = trimmed(repo.git({"hash-object", "--stdin"}, content));
    fs::remove(repo.root() + "/.git/objects/" + id.substr(0, 2) + "/" + id.substr(2));
  }
  const Ran ran = index();
  EXPECT_EQ(ran.status, 1);
  // The run stops while reading history, so the second progress line and the result never appear.
  // Two blobs are missing but one message is printed; 128 is git's exit status for a fatal error.
  EXPECT_EQ(ran.out, kReading);
  EXPECT_EQ(ran.err, "exit status 128\n");
}

TEST_F(Overview, AShallowCloneIsAlwaysReadWhole) {
  for (int i = 0; i < 5; ++i) {
    repo.write("a.txt", std::to_string(i) + "\n");
    repo.commit("c" + std::to_string(i));
  }
  TempDir place;
  const std::string clone = place.path() + "/clone";
  const Ran cloned = runProgram("/usr/bin/git",
                                {"clone", "-q", "--depth", "2", "file://" + repo.root(), clone},
                                {"PATH=/usr/bin:/bin", "HOME=" + place.path()});
  ASSERT_EQ(cloned.status, 0) << cloned.err;
  // The second run must show the progress lines too, although the first has already stored an
  // entry.
  for (int run = 0; run < 2; ++run) {
    const Ran ran = home.run({"overview", clone, ""});
    EXPECT_EQ(ran.out.rfind(kReading + kMeasuring, 0), 0u) << run;
    const Summary s = summary(ran);
    EXPECT_TRUE(s.shallow);
    EXPECT_EQ(s.commits.size(), 2u);
    EXPECT_EQ(s.timeline.size(), 2u);
  }
  // The answer is stored all the same, under a key ending in "true", and two runs leave a single
  // row.
  EXPECT_EQ(sqlRows(home.database(), "SELECT count(*) FROM cache WHERE k='" +
                                         sha256Hex(clone + '\0' + "main" + '\0' + "true") + "'"),
            std::vector<std::string>{"1"});
}

TEST_F(Overview, IndexNeverReadsTheCacheButStores) {
  repo.write("a.txt", "1\n");
  repo.commit("one");
  const Ran first = index();
  const Ran second = index();
  // The whole outputs are compared, progress lines included, so a second index answered from the
  // cache would fail here.
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.out.rfind(kReading + kMeasuring, 0), 0u);
  EXPECT_EQ(overview().out, resultLine(first.out) + "\n");
  // A damaged entry is as good as none.
  sqlRows(home.database(), "UPDATE cache SET v=X'00'");
  // An entry that cannot be used leads to a full read, with its progress lines, and not to an
  // error.
  EXPECT_EQ(overview().out, first.out);
}

}  // namespace
