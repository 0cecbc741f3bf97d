// Strict decoding of engine answers, from hand-written lines and from the
// real engine's answers over the demo repository.
#include "core_app.h"

#include "core/decode.h"
#include "core/runner.h"

namespace {

// The fields an answer must have, without the braces, so that answer() can append optional ones.
// Extra text therefore begins with its own comma.
const QByteArray kEmpty =
    R"("Root":"/r","Branch":"main","Tip":"","Text":"","Branches":[],"Timeline":[],"Commits":[],"Files":[],"Shallow":false)";

QByteArray answer(const QByteArray& extra = {}) { return "{" + kEmpty + extra + "}"; }

QByteArray withCommit(const QByteArray& commit) {
  QByteArray line = answer();
  // The text put between the brackets may also be several commits separated by commas, as the
  // timeline test passes them.
  line.replace("\"Commits\":[]", "\"Commits\":[" + commit + "]");
  return line;
}

// A complete commit with one change. The rejection cases spoil one field of a copy at a time, so
// the failure can only come from that field.
const QByteArray kCommit =
    R"({"Hash":"c1","Author":"A <a@x>","Message":"m","Parents":"","Date":5,"Changes":[{"Path":"a","Old":"","Add":3,"Del":1}]})";

// Nothing returned means the line was decoded. Only Error is caught: an exception of another type
// leaves this function and fails the test.
std::optional<Error> failureOf(const QByteArray& line) {
  try {
    decodeReport(line);
  } catch (const Error& error) {
    return error;
  }
  return std::nullopt;
}

TEST(Decode, AcceptsCompleteAnswers) {
  // Optional fields may be absent, null or empty, unknown fields are skipped at the top level and
  // inside a commit, and a newline may follow the answer.
  const QByteArray cases[] = {
      answer(),
      answer(R"(,"Graph":null,"Blame":null,"Revisions":null,"Working":null)"),
      answer(R"(,"Extra":{"deep":[1,2,null]})"),
      withCommit(R"({"Hash":"c1","Author":"A","Message":"m","Parents":"","Date":5,"Changes":[],"Unknown":1})"),
      answer(R"(,"Graph":{"Nodes":{},"Skipped":0,"Unresolved":0,"Edges":0,"Components":0})"),
      answer(R"(,"Blame":[],"Revisions":[],"Working":[])") + "\n",
      // An escaped key names the same field.
      QByteArray(answer()).replace("\"Tip\"", "\"\\u0054ip\""),
  };
  for (const QByteArray& line : cases) {
    const auto error = failureOf(line);
    EXPECT_FALSE(error) << line.constData() << "\n" << error->description.toStdString();
  }
  const Report plain = decodeReport(answer(R"(,"Graph":null)"));
  EXPECT_FALSE(plain.Graph || plain.Blame || plain.Revisions || plain.Working);
  // An empty list is a value, unlike null or an absent field, so callers can tell nothing found
  // from not asked for.
  EXPECT_TRUE(decodeReport(answer(R"(,"Working":[])")).Working.has_value());
}

TEST(Decode, RejectsAnythingIncomplete) {
  struct Case {
    QByteArray line;
    const char* place;  // in the description
  };
  QByteArray noCommits = answer();
  noCommits.replace(",\"Commits\":[]", "");
  QByteArray nullCommits = answer();
  nullCommits.replace("\"Commits\":[]", "\"Commits\":null");
  // The place is a path to the field at fault, with list positions counted from 0 and map keys as
  // they stand. It is looked for inside the description, so a case need not repeat the whole
  // sentence.
  const Case cases[] = {
      {noCommits, "Commits: missing"},
      {nullCommits, "Commits: expected an array"},
      {withCommit(R"({"Hash":"c1","Author":"A","Message":"m","Parents":"","Date":5})"), "Commits[0].Changes: missing"},
      {withCommit(QByteArray(kCommit).replace("\"Hash\"", "\"hash\"")), "Commits[0].Hash: missing"},
      {withCommit(QByteArray(kCommit).replace("\"Date\":5", "\"Date\":\"5\"")), "Commits[0].Date: expected an integer"},
      {withCommit(QByteArray(kCommit).replace("\"Date\":5", "\"Date\":5.5")), "Commits[0].Date"},
      {withCommit(QByteArray(kCommit).replace("\"Hash\":\"c1\"", "\"Hash\":1")), "Commits[0].Hash: expected a text"},
      {withCommit(QByteArray(kCommit).replace("\"Old\":\"\"", "\"Old\":null")), "Commits[0].Changes[0].Old"},
      {answer(R"(,"Graph":{"Nodes":{"m":{"Files":[],"Imports":[],"Users":[]}},"Skipped":0,"Unresolved":0,"Edges":0,"Components":0})"),
       "Graph.Nodes.m.Cycle: missing"},
      {answer(R"(,"Blame":[null])"), "Blame[0]: expected an object"},
      {answer(R"(,"Working":[1])"), "Working[0]: expected a text"},
      {QByteArray(answer()).replace("\"Shallow\":false", "\"Shallow\":0"), "Shallow: expected a boolean"},
      {"[]", "expected an object"},
      {"", ""},
      {"{\"Root\":", ""},
      {answer() + "{}", ""},
      {answer(R"(,"Extra":[1,)"), ""},
  };
  for (const Case& c : cases) {
    const auto error = failureOf(c.line);
    // Has to stop the test here, since the lines below read the error.
    ASSERT_TRUE(error) << c.line.constData();
    EXPECT_EQ(error->kind, Error::Kind::Decode);
    EXPECT_TRUE(error->description.contains(QString::fromLatin1(c.place)))
        << c.line.constData() << "\n" << error->description.toStdString();
  }
}

TEST(Decode, KeepsTextsAndSharesRepeatedOnes) {
  const Report report = decodeReport(withCommit(
      R"({"Hash":"c1","Author":"Jose\u0301 <j@x>","Message":" two\tparts \u003c ","Parents":"c0","Date":-1,)"
      R"("Changes":[{"Path":"Cafe\u0301.txt","Old":"","Add":0,"Del":7}]})"));
  ASSERT_EQ(report.Commits.size(), 1);
  const Commit& commit = report.Commits[0];
  EXPECT_EQ(commit.Message, " two\tparts < ");
  EXPECT_EQ(commit.Date, -1);
  EXPECT_EQ(commit.delta(), -7);
  // Authors are ranked by composed text; paths go back to git as sent.
  EXPECT_EQ(commit.Author, QString::fromUtf8("Jos\xc3\xa9 <j@x>"));
  // The path keeps e and the combining accent as two characters. Composed like the author, it
  // would no longer match the bytes of the name in git.
  EXPECT_EQ(commit.Changes[0].Path, QString::fromUtf8("Cafe\xcc\x81.txt"));
}

TEST(Decode, TimelineEntriesShareTheirCommitsIds) {
  // Newest first: a side commit between the chain's commits, one id escaped.
  QByteArray line = withCommit(
      R"({"Hash":"\u00e9","Author":"A","Message":"m","Parents":"c3","Date":4,"Changes":[]},)"
      R"({"Hash":"c3","Author":"A","Message":"m","Parents":"c2","Date":3,"Changes":[]},)"
      R"({"Hash":"s1","Author":"A","Message":"m","Parents":"c1","Date":2,"Changes":[]},)"
      R"({"Hash":"c2","Author":"A","Message":"m","Parents":"c1","Date":2,"Changes":[]},)"
      R"({"Hash":"c1","Author":"A","Message":"m","Parents":"","Date":1,"Changes":[]})");
  struct Case {
    QByteArray timeline;
    QStringList entries;
    int shared;  // leading entries that are their commit's id
  };
  // Timelines run oldest first, the reverse of the commits. Sharing stops at the first entry that
  // does not follow the chain: in c1, x, c3 the last entry has a commit, yet only c1 shares its
  // text. A repeated c2 shares once.
  const Case cases[] = {
      {R"("c1","c2","c3","\u00e9")", {"c1", "c2", "c3", QString::fromUtf8("\xc3\xa9")}, 4},
      {R"("c1","x","c3")", {"c1", "x", "c3"}, 1},
      {R"("x","c1")", {"x", "c1"}, 0},
      {R"("c2","c2")", {"c2", "c2"}, 1},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    // The replacement works on a copy, so the next case starts from the same line.
    const Report report =
        decodeReport(QByteArray(line).replace("\"Timeline\":[]", "\"Timeline\":[" + c.timeline + "]"));
    EXPECT_EQ(report.Timeline, c.entries) << c.timeline.constData();
    // The map points into the report's own commits, so it must not outlive the report.
    QHash<QString, const Commit*> byId;
    for (const Commit& commit : report.Commits) byId.insert(commit.Hash, &commit);
    for (int i = 0; i < report.Timeline.size(); ++i) {
      const Commit* commit = byId.value(report.Timeline[i]);
      // isSharedWith compares the storage, not the characters: equal texts held in two buffers
      // give false. An entry with no commit gives a null pointer and counts as not shared.
      EXPECT_EQ(commit && report.Timeline[i].isSharedWith(commit->Hash), i < c.shared)
          << c.timeline.constData() << " " << i;
    }
    // A chain commit's parent text is the entry before it.
    if (c.shared == 4) {
      // Entry 1 is c2, the parent of c3, so one buffer serves the commit's id, its child's parent
      // text and the timeline.
      EXPECT_TRUE(byId.value("c3")->Parents.isSharedWith(report.Timeline[1]));
    }
  }
}

// The real engine over the demo repository.
class DemoAnswers : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The engine prints the repository's path, and trimming removes
  // the line end that would otherwise become part of it.
  static void SetUpTestSuite() { root_ = QString::fromUtf8(run({"demo"})).trimmed(); }
  // Turns a failed request into a recorded test failure and an empty result, so a caller may skip
  // what depends on the answer and go on with its other requests.
  static std::optional<Report> ask(const QStringList& arguments) {
    try {
      return fetch(arguments);
    } catch (const Error& error) {
      ADD_FAILURE() << arguments.join(' ').toStdString() << ": " << error.description.toStdString();
      return std::nullopt;
    }
  }
  static inline QString root_;
};

TEST_F(DemoAnswers, TextAnswersDecode) {
  const std::string tip = Repo::headOf(root_.toStdString());
  const QString head = QString::fromStdString(tip);
  const auto shown = ask({"show", root_, head});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Root, root_);
  EXPECT_TRUE(shown->Text.startsWith("commit " + head));
  EXPECT_TRUE(shown->Commits.isEmpty() && shown->Files.isEmpty() && !shown->Graph);
  const auto grep = ask({"grep", root_, head, "func"});
  ASSERT_TRUE(grep);
  // The text has to be carried with its length: handled as a C string it would end at the first
  // separator.
  EXPECT_TRUE(grep->Text.contains(QChar(0))) << "matches are separated by NUL";
}

TEST_F(DemoAnswers, OverviewAndItsDerivedValues) {
  const auto report = ask({"overview", root_, ""});
  ASSERT_TRUE(report);
  ASSERT_FALSE(report->Commits.isEmpty());
  // The timeline is oldest first and the commits are newest first, so the tip is at the end of one
  // and at the start of the other.
  EXPECT_EQ(report->Tip, report->Timeline.last());
  EXPECT_EQ(report->Commits.first().Hash, report->Tip);
  for (const Commit& commit : report->Commits) {
    // Sums the lines again from the changes, to check delta() against an independent count.
    qint64 net = 0;
    for (const Change& change : commit.Changes) net += change.Add - change.Del;
    EXPECT_EQ(commit.delta(), net);
    EXPECT_EQ(commit.day().toSecsSinceEpoch(), commit.Date);
  }
  // Known types get a name; for icon.bin and go.mod the result is the extension in capitals.
  QHash<QString, QString> languages;
  for (const File& file : report->Files) languages.insert(file.Path, file.language());
  EXPECT_EQ(languages.value("web/index.ts"), "TypeScript");
  EXPECT_EQ(languages.value("README.md"), "Markdown");
  EXPECT_EQ(languages.value("icon.bin"), "BIN");
  EXPECT_EQ(languages.value("go.mod"), "MOD");
}

TEST_F(DemoAnswers, TreeBlameTimelineWatchAndDependenciesDecode) {
  const QString head = QString::fromStdString(Repo::headOf(root_.toStdString()));
  // A request that failed has already been recorded by ask(), so the blocks after it still run.
  if (const auto tree = ask({"tree", root_, head})) {
    EXPECT_FALSE(tree->Files.isEmpty());
    EXPECT_TRUE(tree->Commits.isEmpty());
  }
  if (const auto blame = ask({"blame", root_, head, "README.md"})) {
    ASSERT_TRUE(blame->Blame);
    ASSERT_FALSE(blame->Blame->isEmpty());
    EXPECT_EQ(blame->Blame->first().id(), 1);
  }
  if (const auto timeline = ask({"timeline", root_, head, "web/index.ts"})) {
    ASSERT_TRUE(timeline->Revisions);
    ASSERT_FALSE(timeline->Revisions->isEmpty());
    // Revisions are newest first: the one that added the file is last.
    EXPECT_EQ(timeline->Revisions->last().label(), "Added");
    EXPECT_EQ(timeline->Revisions->first().label(), "Modified");
  }
  if (const auto watch = ask({"watch", root_, head})) {
    EXPECT_EQ(watch->Tip, head);
    EXPECT_FALSE(watch->Working);
  }
  if (const auto dependencies = ask({"dependencies", root_, head})) {
    ASSERT_TRUE(dependencies->Graph);
    const ModuleGraph& graph = *dependencies->Graph;
    EXPECT_EQ(graph.byPath().value("api/server.go"), "api/");
    EXPECT_EQ(graph.impacted("core/"), QStringList{"api/"});
    // store.ts and view.ts import each other; index.ts imports view.ts.
    EXPECT_EQ(graph.impacted("web/store.ts"), (QStringList{"web/view.ts", "web/index.ts"}));
    // view.ts and store.ts import each other, which puts view.ts in a cycle.
    EXPECT_EQ(graph.Nodes.value("web/view.ts").Cycle, 1);
    // byPath() has to be the exact inverse of the modules' file lists: a file listed under two
    // modules would fail for one of them.
    const QHash<QString, QString> byPath = graph.byPath();
    for (auto it = dependencies->Graph->Nodes.constBegin(); it != dependencies->Graph->Nodes.constEnd(); ++it) {
      for (const QString& file : it->Files) EXPECT_EQ(byPath.value(file), it.key());
      // A module in a cycle reaches itself through its importers, so impacted() must leave out the
      // module it starts from.
      EXPECT_FALSE(dependencies->Graph->impacted(it.key()).contains(it.key()));
    }
  }
}

}  // namespace

namespace {

// Ids are shared between commits, parents and the timeline while decoding;
// every one must still read as git wrote it, merges and side commits too.
TEST(DecodeHistory, IdsMatchGitAcrossMerges) {
  Repo repo;
  repo.write("a.txt", "1\n");
  repo.commit("root");
  repo.git({"checkout", "-q", "-b", "side"});
  for (int i = 0; i < 3; ++i) {
    repo.write("s.txt", std::to_string(i) + "\n");
    // Set times place the side commits before the second commit on main, so in time order they lie
    // between main's own commits.
    repo.commit("side " + std::to_string(i), {"Bo", "bo@x", 1700000100 + i});
  }
  repo.git({"checkout", "-q", "main"});
  repo.write("a.txt", "2\n");
  repo.commit("main", {"Ann", "ann@x", 1700000200});
  // Both branches have commits of their own by now, so the merge has two parents and its parent
  // text holds two ids.
  repo.git({"merge", "-q", "--no-ff", "-m", "merge", "side"});
  const Report report = fetch({"overview", QString::fromStdString(repo.root()), ""});
  // %P separates parents with a space, the same form as Parents, so each line can be compared as
  // one text. The merge makes the side commits reachable from the current branch.
  const QStringList expected =
      QString::fromStdString(repo.git({"log", "--format=%H|%P"})).trimmed().split('\n');
  ASSERT_EQ(report.Commits.size(), expected.size());
  QStringList seen;
  for (const Commit& commit : report.Commits) seen.append(commit.Hash + "|" + commit.Parents);
  // git log and the engine may list the commits in different orders, so sorted copies are
  // compared.
  QStringList sortedSeen = seen, sortedExpected = expected;
  sortedSeen.sort();
  sortedExpected.sort();
  EXPECT_EQ(sortedSeen, sortedExpected);
  // The timeline follows first parents: root, main and merge. The three side commits are among the
  // commits but not here.
  EXPECT_EQ(report.Timeline.size(), 3);
  EXPECT_EQ(report.Timeline.last(), report.Tip);
}

}  // namespace

namespace {

// A linear history of `count` commits written as the engine writes it, long
// enough to be decoded in slices on several threads.
QByteArray longHistory(int count, int brokenAt = -1) {
  // Pads the number to 40 digits, the length of a SHA-1 id in hex. Number 0 is the oldest commit.
  const auto id = [](int n) { return QByteArray::number(n).rightJustified(40, '0'); };
  QByteArray line = R"({"Root":"/r","Branch":"main","Tip":")" + id(count - 1) +
                    R"(","Text":"","Branches":["main"],"Timeline":[)";
  for (int n = 0; n < count; ++n) line += (n ? ",\"" : "\"") + id(n) + "\"";
  line += R"(],"Commits":[)";
  // k is the position in the list and n the commit's number. The list is newest first, so with
  // 20000 commits position 0 holds number 19999 and the last position holds number 0.
  for (int k = 0; k < count; ++k) {
    const int n = count - 1 - k;
    // brokenAt is a position in the list, not a commit number, so it equals the index in the
    // failure's description. The default of -1 matches no commit.
    const QByteArray date = k == brokenAt ? "\"x\"" : QByteArray::number(1700000000 + n);
    // Authors repeat every 7 commits and paths every 50, which gives the decoder texts to share
    // across slices.
    line += (k ? "," : "") + QByteArray(R"({"Hash":")") + id(n) + R"(","Author":"A )" +
            QByteArray::number(n % 7) + R"(","Message":"m","Parents":")" + (n ? id(n - 1) : "") +
            R"(","Date":)" + date + R"(,"Changes":[{"Path":"p)" + QByteArray::number(n % 50) +
            R"(","Old":"","Add":1,"Del":0}]})";
  }
  line += R"(],"Files":[{"Path":"p1","ID":"b","Size":1,"Lines":1}],"Shallow":false})";
  return line;
}

TEST(DecodeHistory, LongHistoriesDecodeInSlicesAndShareTheirIds) {
  // The longer one is parsed into buffers of another kind.
  for (const int count : {20000, 40000}) {
    SCOPED_TRACE(count);
    // The answer is a temporary that is gone after this statement, so the checks below also need
    // the report to own its texts.
    const Report report = decodeReport(longHistory(count));
    ASSERT_EQ(report.Commits.size(), count);
    ASSERT_EQ(report.Timeline.size(), count);
    for (int k = 0; k < count; ++k) {
      const Commit& commit = report.Commits[k];
      const int n = count - 1 - k;
      ASSERT_EQ(commit.Hash, report.Timeline[n]) << k;
      ASSERT_TRUE(commit.Hash.isSharedWith(report.Timeline[n])) << k;
      if (n > 0) {
        // The next commit in the list is the parent. This must hold for neighbours decoded in
        // different slices too, where neither thread has seen the other's text.
        ASSERT_TRUE(commit.Parents.isSharedWith(report.Commits[k + 1].Hash)) << k;
      }
      ASSERT_EQ(commit.Author, "A " + QString::number(n % 7));
      ASSERT_EQ(commit.Changes[0].Path, "p" + QString::number(n % 50));
    }
    // Position count - 2 holds commit number 1, whose change has the path p1, the same as the one
    // file in the list.
    EXPECT_TRUE(report.Commits[count - 2].Changes[0].Path.isSharedWith(report.Files[0].Path));
    EXPECT_TRUE(report.Tip.isSharedWith(report.Timeline.last()));
  }
}

TEST(DecodeHistory, ARoomReadiedWhileTheAnswerArrivesDecodesTheSame) {
  const int count = 40000;
  // A commit with its timeline entry takes about 246 bytes, so 40000 of them come to nearly 10
  // million. That is more than 8 << 20 and less than 33 << 20, the sizes reported below.
  const QByteArray answer = longHistory(count);
  const qsizetype size = answer.size();
  const Report plain = decodeReport(answer);
  // Arrivals as the reader reports them: none long enough, in steps to the
  // end, all at once, and past the answer's length so the room is moved.
  const std::vector<std::vector<qsizetype>> cases = {
      {1 << 20, 4 << 20},
      {1 << 20, 8 << 20, (8 << 20) + 1, size},
      {size},
      {8 << 20, 33 << 20},
  };
  for (const auto& arrivals : cases) {
    SCOPED_TRACE(arrivals.back());
    DecodeRoom room;
    // The numbers are totals so far, not the size of each arrival, so they rise within a case.
    for (const qsizetype bytes : arrivals) room.arrived(bytes);
    const Report report = decodeReport(answer, room);
    ASSERT_EQ(report.Commits.size(), count);
    ASSERT_EQ(report.Timeline, plain.Timeline);
    for (int k = 0; k < count; ++k) {
      const Commit& commit = report.Commits[k];
      const Commit& expected = plain.Commits[k];
      // Each commit is compared with the decode that had no room: a room may change where texts
      // are stored but not what they say.
      ASSERT_EQ(commit.Hash, expected.Hash) << k;
      ASSERT_EQ(commit.Parents, expected.Parents) << k;
      ASSERT_EQ(commit.Author, expected.Author) << k;
      ASSERT_EQ(commit.Date, expected.Date) << k;
      ASSERT_EQ(commit.Changes[0].Path, expected.Changes[0].Path) << k;
    }
    EXPECT_EQ(report.Files[0].Path, plain.Files[0].Path);
    EXPECT_EQ(report.Tip, plain.Tip);
  }
  // A room left unused, its answer never decoded.
  DecodeRoom unused;
  // The room is destroyed at the end of the test with its preparation started and no decode to
  // take it over.
  unused.arrived(size);
}

// A decode's outcome: its report, or the failure's description.
struct Outcome {
  // Empty exactly when the decode threw an Error; failure then holds its description.
  std::optional<Report> report;
  QString failure;
};

Outcome outcomeOf(const QByteArray& line) {
  try {
    return {decodeReport(line), {}};
  } catch (const Error& error) {
    return {std::nullopt, error.description};
  }
}

void expectSameCommits(const QList<Commit>& got, const QList<Commit>& expected) {
  // The ASSERT leaves this function at once, which keeps the loop from indexing past the shorter
  // list.
  ASSERT_EQ(got.size(), expected.size());
  for (qsizetype k = 0; k < got.size(); ++k) {
    const Commit& a = got[k];
    const Commit& b = expected[k];
    ASSERT_TRUE(a.Hash == b.Hash && a.Author == b.Author && a.Message == b.Message &&
                a.Parents == b.Parents && a.Date == b.Date && a.Changes.size() == b.Changes.size())
        << k;
    for (qsizetype c = 0; c < a.Changes.size(); ++c)
      ASSERT_TRUE(a.Changes[c].Path == b.Changes[c].Path && a.Changes[c].Old == b.Changes[c].Old &&
                  a.Changes[c].Add == b.Changes[c].Add && a.Changes[c].Del == b.Changes[c].Del)
          << k << " " << c;
  }
}

void expectSame(const Outcome& got, const Outcome& expected) {
  // The descriptions have to be equal as well, so a broken commit must be reported at the same
  // place whichever way the answer was decoded.
  EXPECT_EQ(got.failure, expected.failure);
  ASSERT_EQ(got.report.has_value(), expected.report.has_value());
  // Both failed, since the line above found them alike, and there is no report to compare.
  if (!got.report) return;
  const Report& a = *got.report;
  const Report& b = *expected.report;
  EXPECT_TRUE(a.Root == b.Root && a.Branch == b.Branch && a.Tip == b.Tip && a.Text == b.Text &&
              a.Branches == b.Branches && a.Shallow == b.Shallow);
  EXPECT_EQ(a.Timeline, b.Timeline);
  ASSERT_EQ(a.Files.size(), b.Files.size());
  for (qsizetype f = 0; f < a.Files.size(); ++f)
    EXPECT_TRUE(a.Files[f].Path == b.Files[f].Path && a.Files[f].ID == b.Files[f].ID &&
                a.Files[f].Size == b.Files[f].Size && a.Files[f].Lines == b.Files[f].Lines)
        << f;
  expectSameCommits(a.Commits, b.Commits);
  // A path shares the text of the branch, of an earlier file or of a
  // change where the other decode's does.
  QHash<QString, qsizetype> firstFile;
  for (qsizetype f = 0; f < b.Files.size(); ++f) {
    // The first file with a path finds nothing in the map and is compared with itself; a later one
    // is compared with that first file. With p10 at positions 10 and 260, file 260 is checked
    // against file 10.
    const qsizetype first = firstFile.value(b.Files[f].Path, f);
    firstFile.insert(b.Files[f].Path, first);
    ASSERT_EQ(a.Files[f].Path.isSharedWith(a.Branch), b.Files[f].Path.isSharedWith(b.Branch)) << f;
    ASSERT_EQ(a.Files[f].Path.isSharedWith(a.Files[first].Path),
              b.Files[f].Path.isSharedWith(b.Files[first].Path))
        << f;
  }
  for (qsizetype k = 0; k < b.Commits.size(); ++k)
    for (qsizetype c = 0; c < b.Commits[k].Changes.size(); ++c) {
      // Paths of changes that are not in the file list have no file text to share and are passed
      // over.
      const qsizetype f = firstFile.value(b.Commits[k].Changes[c].Path, -1);
      if (f < 0) continue;
      ASSERT_EQ(a.Commits[k].Changes[c].Path.isSharedWith(a.Files[f].Path),
                b.Commits[k].Changes[c].Path.isSharedWith(b.Files[f].Path))
          << k << " " << c;
    }
  // An id shares the text of the parents before it where the other decode's does.
  for (qsizetype k = 1; k < a.Commits.size(); ++k)
    ASSERT_EQ(a.Commits[k].Hash.isSharedWith(a.Commits[k - 1].Parents),
              b.Commits[k].Hash.isSharedWith(b.Commits[k - 1].Parents))
        << k;
  // Entries that are their commit's id share its text.
  QHash<QString, const Commit*> byId;
  for (const Commit& commit : a.Commits) byId.insert(commit.Hash, &commit);
  for (qsizetype i = 0; i < a.Timeline.size(); ++i) {
    // Null for an entry that is no commit's id, such as the x put in by some cases; the check
    // below then expects no sharing in the other decode either.
    const Commit* commit = byId.value(a.Timeline[i]);
    // Looks through the other report's commits for one that has this id and shares its text. The
    // full scan for each entry makes the cost grow with the square of the history: 9 million
    // comparisons for 3000 commits.
    const Commit* expectedCommit = nullptr;
    for (const Commit& other : b.Commits)
      if (other.Hash == b.Timeline[i] && other.Hash.isSharedWith(b.Timeline[i])) expectedCommit = &other;
    EXPECT_EQ(commit && commit->Hash.isSharedWith(a.Timeline[i]), expectedCommit != nullptr) << i;
  }
}

// Replaces the first `from` at or after `after`.
QByteArray replacedOnce(QByteArray line, const QByteArray& from, const QByteArray& to, qsizetype after = 0) {
  const qsizetype at = line.indexOf(from, after);
  // A text that is not found leaves the line unchanged, so a pattern has to match the layout
  // longHistory() writes or the case tests the plain answer again.
  return at < 0 ? line : line.replace(at, from.size(), to);
}

TEST(DecodeHistory, AListCutIntoPiecesDecodesAsTheWholeAnswer) {
  // A space after the key changes the layout, not the value, so that
  // answer is decoded whole.
  const auto whole = [](QByteArray line) { return replacedOnce(line, "\"Commits\":[", "\"Commits\": ["); };
  const int count = 3000;
  const QByteArray plain = longHistory(count);
  const auto id = [](int n) { return "\"" + QByteArray::number(n).rightJustified(40, '0') + "\""; };
  // Inside a commit, at the deepest level a parse allows and one past it.
  const QByteArray deep = QByteArray(1021, '[') + QByteArray(1021, ']');
  // The report object, the Commits array and the commit already make three levels: 1021 + 3 = 1024
  // is still accepted, while 1022 + 3 = 1025 is not.
  const QByteArray deeper = QByteArray(1022, '[') + QByteArray(1022, ']');
  // Files enough to be decoded in several runs, the changes' paths among them.
  QByteArray files = "\"Files\":[";
  // Gives p0 to p399. The changes use p0 to p49, so the first fifty files have a text to share
  // with them and the others do not.
  for (int f = 0; f < 400; ++f)
    files += QByteArray(f ? "," : "") + R"({"Path":"p)" + QByteArray::number(f) + R"(","ID":"b","Size":1,"Lines":1})";
  // The replaced text ends with the file's closing brace, so the bracket left in the answer closes
  // the new list.
  const QByteArray many = replacedOnce(plain, R"("Files":[{"Path":"p1","ID":"b","Size":1,"Lines":1})", files);
  struct Case {
    const char* name;
    QByteArray line;
  };
  // The timeline comes before the commits, so replacing the first match of an id changes the entry
  // and leaves the commit as it was. Half the answer's size lies well inside the commits, which
  // puts the deep values in one of them. Two cases are picked by position after the loop, so a new
  // case belongs behind them.
  const Case cases[] = {
      {"plain", plain},
      {"an entry missing", replacedOnce(plain, id(1500), "\"x\"")},
      {"the first entry missing", replacedOnce(plain, id(0), "\"x\"")},
      {"an entry repeated", replacedOnce(plain, id(1500), id(1499))},
      {"an entry not ASCII", replacedOnce(plain, id(2000), "\"\xc3\xa9\"")},
      {"messages that look like the list's seams",
       QByteArray(plain).replace("\"Message\":\"m\"",
                                 R"("Message":"},{\"Hash\":\"x\"],\"Files\":[{\"Commits\":[")")},
      {"a file with brackets", replacedOnce(plain, "\"Files\":[{", R"("Files":[{"Path":"a]],b","ID":"c","Size":2,"Lines":2},{)")},
      {"another Commits text", replacedOnce(plain, "\"Branch\":\"main\"", "\"Branch\":\"Commits\"")},
      {"a broken commit", longHistory(count, 1700)},
      {"a deep value at the limit", replacedOnce(plain, "\"Message\"", "\"Extra\":" + deep + ",\"Message\"", plain.size() / 2)},
      {"a deep value past the limit",
       replacedOnce(plain, "\"Message\"", "\"Extra\":" + deeper + ",\"Message\"", plain.size() / 2)},
      {"trailing bytes", plain + " x"},
      {"many files", many},
      {"a file without its ID", replacedOnce(many, R"("Path":"p300","ID")", R"("Path":"p300","Id")")},
      {"a file path like the branch", replacedOnce(many, R"("Path":"p200")", R"("Path":"main")")},
      {"a file path given twice", replacedOnce(many, R"("Path":"p250")", R"("Path":"x","Path":"p250")")},
      {"a file path repeated", replacedOnce(many, R"("Path":"p260")", R"("Path":"p10")")},
      {"a file path not a text", replacedOnce(many, R"("Path":"p270")", R"("Path":270)")},
      {"a truncated list", replacedOnce(plain, "}],\"Files\"", "],\"Files\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both forms carry the same values, and they must give equal reports with equal sharing, or
    // fail with the same description.
    expectSame(outcomeOf(c.line), outcomeOf(whole(c.line)));
  }
  // The two deep values fall on either side of the limit.
  EXPECT_TRUE(outcomeOf(whole(cases[9].line)).report);
  // Without these two checks the comparison would also pass if both depths were accepted, or both
  // refused.
  EXPECT_FALSE(outcomeOf(whole(cases[10].line)).report);
}

TEST(DecodeHistory, AFailureInAnySliceFailsTheWhole) {
  // The first commit, one well inside the list and the last one, so that the failure comes up in
  // different slices.
  for (const int broken : {0, 9000, 19999}) {
    const auto error = failureOf(longHistory(20000, broken));
    ASSERT_TRUE(error) << broken;
    // The index counts from the start of the whole list, not of the slice: a failure at position
    // 9000 reads Commits[9000].Date.
    EXPECT_EQ(error->description,
              QStringLiteral("The engine's answer could not be read (Commits[%1].Date: expected an integer).")
                  .arg(broken));
  }
}

}  // namespace
