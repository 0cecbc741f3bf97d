// The change advisor's rules without a window: the evidence commits, the
// listed suggestions and the cards' texts.

#include <QAbstractItemModelTester>
#include <QTest>

#include "../core/records_build.h"
#include "analysis/advisor_model.h"
#include "core/period.h"
#include "support/pinned.h"

namespace {

// At namespace scope it is constructed before main creates the application object.
const Pinned pinned("UTC", "en_US.UTF-8");

// `count` changed paths, `a` and `b` among them.
QList<Change> changes(int count) {
  QList<Change> list{change("a"), change("b")};
  // Counting starts at 2 because "a" and "b" are already in the list: changes(50) ends with
  // "other49", and a count below 2 still gives both.
  for (int i = 2; i < count; ++i) list.append(change(QStringLiteral("other%1").arg(i)));
  return list;
}

// The suggested path comes first, then the path it was found for, then the shared commits and the
// commits touching that path: "b" changed in 2 of the 3 commits touching "a".
const Suggestion ab{"b", "a", 2, 3};

}  // namespace

// QtTest runs the private slots as tests, and evidence() once for each row that evidence_data()
// adds.
class AdvisorModelTest : public QObject {
  Q_OBJECT

 private slots:
  void evidence_data() {
    QTest::addColumn<Commit>("commit");
    QTest::addColumn<bool>("kept");
    QTest::newRow("both paths") << commit("c", 500, changes(2)) << true;
    // This row and the next pin the limit from both sides: 50 changed paths still count as
    // evidence, 51 do not.
    QTest::newRow("50 paths") << commit("c", 500, changes(50)) << true;
    QTest::newRow("51 paths") << commit("c", 500, changes(51)) << false;
    // The last argument holds the parent ids separated by spaces, so two make a merge and the
    // empty text below makes a root commit.
    QTest::newRow("a merge") << commit("c", 500, changes(2), "ann", "p1 p2") << false;
    QTest::newRow("a root commit") << commit("c", 500, changes(2), "ann", "") << true;
    QTest::newRow("before the period") << commit("c", 99, changes(2)) << false;
    QTest::newRow("at the period's start") << commit("c", 100, changes(2)) << true;
    QTest::newRow("only the source") << commit("c", 500, {change("a")}) << false;
    // Here "b" is only the old name of "c", and evidence needs it as a current path.
    QTest::newRow("a rename source is no match") << commit("c", 500, {change("a"), change("c", 1, 0, "b")}) << false;
  }
  void evidence() {
    QFETCH(Commit, commit);
    QFETCH(bool, kept);
    // The period starts at second 100, and that second belongs to it: the row at 100 is kept, the
    // one at 99 is not.
    QCOMPARE(evidenceCommits({commit}, ab, QDateTime::fromSecsSinceEpoch(100)).size(), kept ? 1 : 0);
  }

  void evidenceOrder() {
    // The middle commit lacks "b" and drops out; the other two must keep the order they came in.
    const QList<Commit> commits{commit("new", 300, changes(2)), commit("skip", 200, {change("a")}),
                                commit("old", 100, changes(2))};
    QStringList ids;
    for (const Commit& kept : evidenceCommits(commits, ab, distantPast())) ids.append(kept.Hash);
    QCOMPARE(ids, (QStringList{"new", "old"}));
  }

  void rows() {
    const QList<Suggestion> candidates{{"x", "a", 3, 3}, {"y", "a", 2, 3}, {"z", "a", 1, 3}};
    // "y" is hidden unless dismissed rows are asked for, which moves "z" up to index 1. "gone"
    // matches no candidate and must not add a row.
    const QMap<QString, QString> dismissed{{"y", "Ignored"}, {"gone", "Reviewed"}};
    QCOMPARE(advisorRows(candidates, dismissed, false).size(), 2);
    QCOMPARE(advisorRows(candidates, dismissed, false)[1].id, QStringLiteral("z"));
    QCOMPARE(advisorRows(candidates, dismissed, true).size(), 3);
    QCOMPARE(changedPath(QStringLiteral(" M web/index.ts")), QStringLiteral("web/index.ts"));
    QCOMPARE(changedPath(QStringLiteral("?? new dir/a b.txt")), QStringLiteral("new dir/a b.txt"));
  }

  void cards() {
    SuggestionsModel model;
    // Attached before the rows are set, so the tester also checks the signals of that change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The "%1" belongs to the path and must come through the evidence text unreplaced, although
    // that text is filled with numbers too. 2 of 3 gives the 66.7% below.
    model.setRows({{"web/state.ts", "web/%1.ts", 2, 3}, {"b", "a", 1, 3}}, {{"b", "Ignored"}, {"other", "Reviewed"}});
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex first = model.index(0);
    QCOMPARE(first.data(SuggestionsModel::ConfidenceRole).toString(), QStringLiteral("66.7%"));
    QCOMPARE(first.data(SuggestionsModel::StateRole).toString(), QStringLiteral("Review"));
    QCOMPARE(first.data(SuggestionsModel::EvidenceRole).toString(),
             QStringLiteral("Changed together in 2 of 3 commits touching web/%1.ts"));
    QCOMPARE(model.index(1).data(SuggestionsModel::StateRole).toString(), QStringLiteral("Ignored"));
  }
};

QTEST_GUILESS_MAIN(AdvisorModelTest)
#include "advisor_model_test.moc"
