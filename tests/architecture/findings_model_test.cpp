// The structural findings computed from small hand-made reports and graphs,
// and their figures on the demo repository.

#include <QTest>

#include "../core/records_build.h"
#include "architecture/findings_model.h"
#include "core/job_tracker.h"
#include "core/period.h"
#include "support/demo_store.h"
#include "support/pinned.h"

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

// Modules "a/", "b/", "c/", … of one file each per listed path; `imports` pairs importer → imported.
ModuleGraph graphOf(const QMap<QString, QStringList>& files,
                    const QList<std::pair<QString, QString>>& imports = {}) {
  // An id that occurs only in `imports` still gets a node, since operator[] creates it, but that
  // node has no files. Each pair is written on both ends, so Imports and Users stay consistent.
  ModuleGraph graph;
  for (auto it = files.constBegin(); it != files.constEnd(); ++it) graph.Nodes[it.key()].Files = it.value();
  for (const auto& [from, to] : imports) {
    graph.Nodes[from].Imports.append(to);
    graph.Nodes[to].Users.append(from);
  }
  return graph;
}

// One commit per list of paths, the first list the newest.
Report reportOf(const QList<QStringList>& commits, const QString& author = "ann") {
  Report report;
  // Dates count down from 100000 plus the number of commits, so two commits get 100002 and 100001.
  // The date also serves as the hash, which keeps hashes distinct within a report even when the
  // path lists are equal.
  qint64 date = 100000 + commits.size();
  for (const QStringList& paths : commits) {
    QList<Change> changes;
    for (const QString& path : paths) changes.append(change(path));
    report.Commits.append(commit(QString::number(date), date, changes, author));
    --date;
  }
  return report;
}

QList<QStringList> repeated(int times, const QStringList& paths) { return QList<QStringList>(times, paths); }

// There is no import between the two modules, which is what makes a frequent common change of
// their files a hidden coupling.
const ModuleGraph twoModules = graphOf({{"a", {"a/x.ts"}}, {"b", {"b/y.ts", "b/z.ts"}}});

// Titles in row order, so a comparison checks the sorting along with the contents.
QStringList titles(const QList<Finding>& row) {
  QStringList found;
  for (const Finding& finding : row) found.append(finding.title);
  return found;
}

}  // namespace

// Most slots build a report and a graph by hand, construct Findings from them and read its rows.
// The work is done in the constructor, so results are compared without waiting. Only the demo slot
// uses the members, which initTestCase fills once.
class FindingsTest : public QObject {
  Q_OBJECT

  Store demo_;
  std::optional<ModuleGraph> demoGraph_;

 private slots:
  void initTestCase() {
    QVERIFY(loadDemo(demo_));
    // The tracker is local, so the wait at the end of this function also keeps it alive until the
    // callback has delivered the graph.
    JobTracker jobs(this);
    demo_.graph(*demo_.report(), jobs, [this](const Outcome<ModuleGraph>& outcome) {
      if (outcome.ok()) demoGraph_ = outcome.value();
    });
    // A failed outcome leaves the optional empty. The wait then runs into its limit of 60 seconds
    // and fails here, before the demo slot could dereference an empty graph.
    QVERIFY(QTest::qWaitFor([this] { return demoGraph_.has_value(); }, 60000));
  }

  void hiddenCoupling_data() {
    QTest::addColumn<int>("shared");
    QTest::addColumn<int>("alone");  // commits of the less-changed file without the other
    QTest::addColumn<QString>("detail");
    // The rows bracket two limits. A share of 70 % is enough and 60 % is not; at least three
    // shared commits are needed, so two of two is left out despite its 100 %. Five of seven is
    // 71.4 % and is shown as 71.
    QTest::newRow("70 %") << 7 << 3 << "7 of 10 changes to the first file also touched the second · 70%";
    QTest::newRow("60 %") << 6 << 4 << "";
    QTest::newRow("3 of 4") << 3 << 1 << "3 of 4 changes to the first file also touched the second · 75%";
    QTest::newRow("two shared") << 2 << 0 << "";
    QTest::newRow("rounds down") << 5 << 2 << "5 of 7 changes to the first file also touched the second · 71%";
  }
  void hiddenCoupling() {
    QFETCH(int, shared);
    QFETCH(int, alone);
    QFETCH(QString, detail);
    // b/y.ts changes more often than a/x.ts, so a/x.ts is the first file.
    const Report report = reportOf(repeated(shared, {"a/x.ts", "b/y.ts"}) + repeated(alone, {"a/x.ts"}) +
                                   repeated(alone + 2, {"b/y.ts"}));
    // The share is taken from the less-changed file. With 7 shared and 3 alone, a/x.ts has 10
    // changes and b/y.ts has 12: 7 of 10 is reported, whereas 7 of 12 would be only 58 % and fall
    // below the limit.
    const Findings found(report, twoModules, distantPast());
    const QList<Finding>& row = found.rows[Findings::HiddenCoupling];
    if (detail.isEmpty()) {
      QVERIFY(row.isEmpty());
      return;
    }
    QCOMPARE(row.size(), 1);
    QCOMPARE(row[0].title, QStringLiteral("a/x.ts → b/y.ts"));
    QCOMPARE(row[0].detail, detail);
    // The score is the number of shared commits, not the percentage.
    QCOMPARE(row[0].score, shared);
    QCOMPARE(row[0].paths, QStringList({"a/x.ts", "b/y.ts"}));
  }

  void couplingNeedsTwoModulesWithoutImports_data() {
    QTest::addColumn<ModuleGraph>("graph");
    QTest::addColumn<int>("count");
    // The history is the same for all rows, nine shared commits and no others, so only the graph
    // decides. An import in either direction explains the coupling and removes the finding, as
    // does sharing a module. A file that belongs to no module, like b/y.ts in the last row, cannot
    // form a pair.
    QTest::newRow("apart") << twoModules << 1;
    QTest::newRow("a imports b") << graphOf({{"a", {"a/x.ts"}}, {"b", {"b/y.ts"}}}, {{"a", "b"}}) << 0;
    QTest::newRow("b imports a") << graphOf({{"a", {"a/x.ts"}}, {"b", {"b/y.ts"}}}, {{"b", "a"}}) << 0;
    QTest::newRow("one module") << graphOf({{"a", {"a/x.ts", "b/y.ts"}}}) << 0;
    QTest::newRow("not analysed") << graphOf({{"a", {"a/x.ts"}}}) << 0;
  }
  void couplingNeedsTwoModulesWithoutImports() {
    QFETCH(ModuleGraph, graph);
    QFETCH(int, count);
    const Findings found(reportOf(repeated(9, {"a/x.ts", "b/y.ts"})), graph, distantPast());
    QCOMPARE(found.rows[Findings::HiddenCoupling].size(), count);
  }

  void equalTouchesPutTheFirstPathLeft() {
    // The commits list b/y.ts first and both files have four changes, so neither is the
    // less-changed one. The tie is settled by path order, not by the order within a commit.
    const Findings found(reportOf(repeated(4, {"b/y.ts", "a/x.ts"})), twoModules, distantPast());
    QCOMPARE(titles(found.rows[Findings::HiddenCoupling]), QStringList{"a/x.ts → b/y.ts"});
    // The sample holds the commits that contributed pairs, here all four.
    QCOMPARE(found.sample.size(), 4);
  }

  void largeCommitsStayOutOfCoCounts_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pairs");
    // Fifty changes are still accepted; one more excludes the commit from pair counting.
    QTest::newRow("50 changes") << 50 << 1;
    QTest::newRow("51 changes") << 51 << 0;
  }
  void largeCommitsStayOutOfCoCounts() {
    QFETCH(int, size);
    QFETCH(int, pairs);
    QStringList paths{"a/x.ts", "b/y.ts"};
    // Starting at the current size makes the total exactly `size`. The filler paths are in no
    // module of the graph, so a/x.ts and b/y.ts remain the only pair that can be found.
    for (int i = paths.size(); i < size; ++i) paths.append(QStringLiteral("other/%1.txt").arg(i));
    const Findings found(reportOf(repeated(3, paths)), twoModules, distantPast());
    QCOMPARE(found.rows[Findings::HiddenCoupling].size(), pairs);
    // Three commits are sampled when the pair counts and none when the commits are too large, so
    // excluded commits do not turn up as evidence either.
    QCOMPARE(found.sample.size(), 3 * pairs);
    // Churn and ownership still count the large commits.
    Report withFiles = reportOf(repeated(5, paths));
    // Only files listed in the report can appear under churn: b/y.ts has the same changes as
    // a/x.ts but is not listed, so it is absent from the expected titles. Five repeats are used
    // because ownership needs at least five changes.
    withFiles.Files = {file("a/x.ts")};
    const Findings counted(withFiles, twoModules, distantPast());
    QCOMPARE(titles(counted.rows[Findings::Churn]), QStringList{"a/x.ts"});
    QCOMPARE(counted.rows[Findings::Ownership].value(0).detail, QStringLiteral("ann · 5 of 5 changes"));
  }

  void budgetClipsAndTheClippingCommitAddsNothing() {
    const ModuleGraph graph = graphOf({{"a", {"a/x.ts"}}, {"b", {"b/y.ts"}}, {"c", {"c/z.ts"}}});
    const Report report = reportOf({{"a/x.ts", "b/y.ts", "c/z.ts"},  // p = 3: leaves 0
                                    {"a/x.ts"},                      // p = 0: touch only
                                    {"a/x.ts", "b/y.ts"},            // p = 1: clips
                                    {"c/z.ts"}});                    // after: never counted
    const Findings found(report, graph, distantPast(), 3);
    QVERIFY(found.clipped);
    // The commit with a single path was read before the budget ran out, but it formed no pair and
    // so is not part of the sample.
    QCOMPARE(found.sample.size(), 1);
    QCOMPARE(found.sample[0].Hash, report.Commits[0].Hash);
    // A budget of 4 covers the history exactly: 3 + 0 + 1 + 0 pairs. Reaching the limit is not
    // clipping; only a commit that would exceed it is.
    const Findings roomy(report, graph, distantPast(), 4);
    QVERIFY(!roomy.clipped);
    QCOMPARE(roomy.sample.size(), 2);
  }

  void outsideThePeriodOrMergesCountNothing_data() {
    QTest::addColumn<QString>("parents");
    QTest::addColumn<qint64>("cutoff");
    // The commits are dated 100000 to 100005, all before this cutoff. The merge row uses cutoff 0
    // instead, so there the second parent is the only reason for leaving the commits out.
    QTest::newRow("before the period") << "p0" << qint64(200000);
    QTest::newRow("merges") << "p0 p1" << qint64(0);
  }
  void outsideThePeriodOrMergesCountNothing() {
    QFETCH(QString, parents);
    QFETCH(qint64, cutoff);
    Report report;
    for (int i = 0; i < 6; ++i)
      report.Commits.append(commit(QString::number(i), 100000 + i,
                                   {change("a/x.ts", 5), change("b/y.ts", 5)}, "ann", parents));
    report.Files = {file("a/x.ts", 4000), file("b/y.ts")};
    ModuleGraph graph = twoModules;
    // Cycle numbers are taken from the nodes as given, so two nodes with the same number form a
    // cycle here without import edges between them.
    graph.Nodes["a"].Cycle = 1;
    graph.Nodes["b"].Cycle = 1;
    const Findings found(report, graph, QDateTime::fromSecsSinceEpoch(cutoff, Qt::UTC));
    // These four kinds are derived from commits. Six commits by one author that touch both files
    // would otherwise pass the coupling and ownership limits, so the empty rows come from the
    // filter and not from too little data.
    for (const int kind : {Findings::HiddenCoupling, Findings::Churn, Findings::Ownership, Findings::Growth})
      QVERIFY2(found.rows[kind].isEmpty(), qPrintable(QString::number(kind)));
    QVERIFY(!found.clipped);
    QVERIFY(found.sample.isEmpty());
    // Large files come from the file list and cycles from the graph, so neither depends on which
    // commits are counted.
    QCOMPARE(found.rows[Findings::LargeFiles].size(), 1);
    QCOMPARE(found.rows[Findings::Cycles].size(), 1);
  }

  void largeFiles() {
    Report report;
    // The limit is 3000 lines inclusive, which leaves out 2999 and the negative count. The two
    // files of 3000 lines are listed in reverse to show that equal scores are ordered by title.
    report.Files = {file("b.c", 3000), file("c.c", 2999), file("d.bin", -1), file("a.c", 3000), file("e.c", 9000)};
    const Findings found(report, {}, distantPast());
    QCOMPARE(titles(found.rows[Findings::LargeFiles]), QStringList({"e.c", "a.c", "b.c"}));
    QCOMPARE(found.rows[Findings::LargeFiles][1].detail, QStringLiteral("3000 lines"));
  }

  void ownership_data() {
    QTest::addColumn<QStringList>("authors");  // one change each, newest first
    QTest::addColumn<QString>("detail");
    // An owner needs at least 80 % of the changes and the file at least five of them. Four of five
    // is exactly 80 %; four of six is 66 %; four of four has the share but too few changes. In the
    // tie each author has five of ten, or 50 %.
    QTest::newRow("4 of 5") << QStringList{"ann", "ann", "bob", "ann", "ann"} << "ann · 4 of 5 changes";
    QTest::newRow("4 of 6") << QStringList{"ann", "ann", "bob", "ann", "ann", "cy"} << "";
    QTest::newRow("4 of 4") << QStringList{"ann", "ann", "ann", "ann"} << "";
    QTest::newRow("a tie never reaches 80 %")
        << QStringList{"zed", "amy", "zed", "amy", "zed", "amy", "zed", "amy", "zed", "amy"} << "";
    // The author's name contains a place marker of QString::arg. Filling the text with chained
    // arg() calls would replace the %2 inside the name with a count.
    QTest::newRow("names with percent signs") << QStringList(5, "%2 <x@y>") << "%2 <x@y> · 5 of 5 changes";
  }
  void ownership() {
    QFETCH(QStringList, authors);
    QFETCH(QString, detail);
    Report report;
    for (int i = 0; i < authors.size(); ++i)
      report.Commits.append(commit(QString::number(i), 1000 - i, {change("f.c")}, authors[i]));
    report.Files = {file("f.c")};
    const Findings found(report, {}, distantPast());
    // value(0) returns a default Finding when the row is empty, so an empty expected detail stands
    // for no finding at all.
    QCOMPARE(found.rows[Findings::Ownership].value(0).detail, detail);
  }

  void growth() {
    Report report;
    // Net lines are added minus deleted, summed by top-level folder. src/ gets (9 − 2) + (1 − 1) =
    // 7, including the file in its subfolder, and top.md gives 4 to "./". old/ comes to −4 and has
    // no row, since only growth is reported.
    report.Commits = {commit("1", 10, {change("top.md", 5, 1), change("src/a.c", 9, 2), change("src/ui/v.c", 1, 1),
                                       change("old/gone.c", 0, 4)})};
    const Findings found(report, {}, distantPast());
    QCOMPARE(titles(found.rows[Findings::Growth]), QStringList({"src/", "./"}));
    QCOMPARE(found.rows[Findings::Growth][0].detail, QStringLiteral("+7 net lines"));
    // A folder is not a file to open, so the finding carries no paths.
    QVERIFY(found.rows[Findings::Growth][0].paths.isEmpty());
  }

  void cycles() {
    ModuleGraph graph = graphOf({{"m/c", {"m/c/1.go"}}, {"m/a", {"m/a/1.go", "m/a/2.go"}}, {"m/b", {"m/b/1.go"}},
                                 {"x", {"x/1.go"}}, {"y", {"y/1.go"}}});
    // The modules are listed out of order above, yet the detail names them sorted.
    for (const char* id : {"m/a", "m/b", "m/c"}) graph.Nodes[id].Cycle = 2;
    graph.Nodes["x"].Cycle = 1;
    graph.Nodes["y"].Cycle = 1;
    const Findings found(Report(), graph, distantPast());
    const QList<Finding>& row = found.rows[Findings::Cycles];
    // The cycle with more nodes comes first although its number is higher: the score is the node
    // count, not the cycle number.
    QCOMPARE(titles(row), QStringList({"Cycle 2 · 3 nodes", "Cycle 1 · 2 nodes"}));
    QCOMPARE(row[0].detail, QStringLiteral("m/a · m/b · m/c"));
    QCOMPARE(row[0].score, 3);
    // Each node contributes its first file only, so m/a/2.go is missing.
    QCOMPARE(row[0].paths, QStringList({"m/a/1.go", "m/b/1.go", "m/c/1.go"}));
  }

  void equalScoresSortByTitle() {
    Report report;
    report.Commits = {commit("1", 10, {change("b.c", 3), change("a.c", 3), change("c.c", 4)})};
    report.Files = {file("b.c"), file("c.c"), file("a.c")};
    const Findings found(report, {}, distantPast());
    // c.c leads with the most changed lines; a.c and b.c are equal and fall back to their titles,
    // against the order in which they were given.
    QCOMPARE(titles(found.rows[Findings::Churn]), QStringList({"c.c", "a.c", "b.c"}));
  }

  void evidenceTouchesEveryPath() {
    const Report report = reportOf({{"a/x.ts", "b/y.ts"}, {"a/x.ts", "b/z.ts"}, {"b/y.ts", "a/x.ts", "b/z.ts"}});
    // A commit qualifies if it touches all the given paths, in whatever order and with others
    // besides. The second commit has only a/x.ts of the two, so the result is the first and the
    // third, in report order.
    const QList<Commit> found = touchingAll(report.Commits, {"a/x.ts", "b/y.ts"});
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[1].Hash, report.Commits[2].Hash);
  }

  void demo() {
    const Findings found(*demo_.report(), *demoGraph_, distantPast());
    QList<qsizetype> counts;
    for (const QList<Finding>& row : found.rows) counts.append(row.size());
    // The sizes follow the order of the kinds: hidden coupling, large files, churn, ownership,
    // growth, cycles. The insights page test expects the same numbers for its demo page.
    QCOMPARE(counts, QList<qsizetype>({1, 0, 16, 1, 7, 1}));
    const Finding& coupling = found.rows[Findings::HiddenCoupling][0];
    QCOMPARE(coupling.title, QStringLiteral("web/index.ts → web/state.ts"));
    QCOMPARE(coupling.detail, QStringLiteral("19 of 19 changes to the first file also touched the second · 100%"));
    // Filtering the sample by the finding's paths gives as many commits as the detail states,
    // which ties the evidence to the figure shown.
    QCOMPARE(touchingAll(found.sample, coupling.paths).size(), 19);
    QCOMPARE(found.rows[Findings::Churn][0].title, QStringLiteral("Sources/DuzezTests.swift"));
    QCOMPARE(found.rows[Findings::Churn][0].detail, QStringLiteral("10006 lines added or deleted"));
    // 46 of 57 is 80.7 %, just over the ownership limit.
    QCOMPARE(found.rows[Findings::Ownership][0].detail, QStringLiteral("Mara Lind <dev0@duzez.example> · 46 of 57 changes"));
    QCOMPARE(found.rows[Findings::Growth][0].title, QStringLiteral("web/"));
    QCOMPARE(found.rows[Findings::Growth][0].detail, QStringLiteral("+381 net lines"));
    QCOMPARE(found.rows[Findings::Cycles][0].title, QStringLiteral("Cycle 1 · 2 nodes"));
    QCOMPARE(found.rows[Findings::Cycles][0].detail, QStringLiteral("web/store.ts · web/view.ts"));
  }
};

QTEST_GUILESS_MAIN(FindingsTest)
#include "findings_model_test.moc"
