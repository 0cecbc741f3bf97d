// The contributors' rows over the demo and over made-up histories: order,
// filter, sums, dates, folders; and the tree model that shows them.

#include <QAbstractItemModelTester>
#include <QTest>

#include "code/authors_model.h"
#include "core/index.h"
#include "core/presentation.h"
#include "support/demo_store.h"
#include "support/pinned.h"

namespace {

// A namespace-scope object, so the zone and locale are set before the tests run. Summaries depend
// on both: 1700100000 is 02:00 on Nov 16 in UTC, but still Nov 15 in New York.
const Pinned pinned("UTC", "en_US.UTF-8");

// Pads the hash with zeros to the 40 digits of a full id, so "b" becomes b and 39 zeros; tests can
// use one letter per commit as long as the letters differ.
Commit commit(const QString& hash, const QString& author, qint64 date, QList<Change> changes,
              const QString& message = QStringLiteral("Change")) {
  Commit c;
  c.Hash = hash.leftJustified(40, u'0');
  c.Author = author;
  c.Message = message;
  c.Date = date;
  c.Changes = std::move(changes);
  return c;
}

// Newest first, as the engine lists them.
Index indexOf(QList<Commit> commits) {
  Report report;
  report.Commits = std::move(commits);
  return Index(report);
}

}  // namespace

class AuthorsModelTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheDemoAuthors() {
    Store s;
    QVERIFY(loadDemo(s));
    // An empty filter lists everyone.
    const QList<Contributor> rows = contributors(*s.index(), QString());
    QCOMPARE(rows.size(), 3);
    struct Expected {
      QString author;
      qint64 commits, files, add, del;
      QString latest;
    };
    // The order goes by name, not by commit count: Mara's 46 stand between two 47s. The counts add
    // up to 140, the number of the newest iteration named here.
    const QList<Expected> expected = {
        {u"Ines Duarte <dev2@duzez.example>"_qs, 47, 10, 5268, 4975, u"iteration 140"_qs},
        {u"Mara Lind <dev0@duzez.example>"_qs, 46, 9, 12064, 11554, u"iteration 138"_qs},
        {u"Tomas Okafor <dev1@duzez.example>"_qs, 47, 19, 5657, 4910, u"iteration 139"_qs},
    };
    // The size check above returns from the test on a mismatch, so expected[i] stays within its
    // three entries.
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QCOMPARE(rows[i].author, expected[i].author);
      QCOMPARE(rows[i].commits, expected[i].commits);
      QCOMPARE(rows[i].files, expected[i].files);
      QCOMPARE(rows[i].add, expected[i].add);
      QCOMPARE(rows[i].del, expected[i].del);
      QVERIFY2(rows[i].newest->Message.endsWith(expected[i].latest), qPrintable(rows[i].newest->Message));
    }
    // The empty string stands for files at the top level and sorts first. Capitals come before
    // small letters, which puts "Sources" ahead of "api".
    QCOMPARE(rows[2].folders, (QStringList{"", "Sources", "api", "core", "docs", "tools", "web"}));

    AuthorsModel model;
    // The tester is attached before setRows, so it also watches the change from an empty model to
    // a filled one, and reports a broken model rule as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rows);
    const QModelIndex tomas = model.index(2, 0);
    // One child for each of the seven folders checked above, in the same order; the empty folder
    // name is displayed as "/".
    QCOMPARE(model.rowCount(tomas), 7);
    QCOMPARE(model.index(0, 0, tomas).data().toString(), u"/"_qs);
    QCOMPARE(model.index(6, 0, tomas).data().toString(), u"web"_qs);
    // Compares only the start, leaving out the dates that follow. The deletions carry the minus
    // sign U+2212, not a hyphen.
    QVERIFY(tomas.data(AuthorsModel::SummaryRole)
                .toString()
                .startsWith(u"47 commits \u00b7 19 files \u00b7 +5657 \u22124910 \u00b7 "_qs));
  }

  void filtersByTheExactAuthor_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    // Zoe comes before adam although adam's commit is newer: names are compared with case, and
    // capitals sort first.
    QTest::newRow("all") << QString() << QStringList{"Zoe <z@x>", "adam <a@x>"};
    QTest::newRow("one") << u"adam <a@x>"_qs << QStringList{"adam <a@x>"};
    QTest::newRow("name only") << u"adam"_qs << QStringList{};
    QTest::newRow("other case") << u"ADAM <a@x>"_qs << QStringList{};
  }
  void filtersByTheExactAuthor() {
    QFETCH(QString, filter);
    const Index index = indexOf({commit("b", "adam <a@x>", 2000, {{"a.txt", {}, 1, 0}}),
                                 commit("a", "Zoe <z@x>", 1000, {{"b.txt", {}, 1, 0}})});
    QStringList listed;
    for (const Contributor& row : contributors(index, filter)) listed << row.author;
    QTEST(listed, "listed");
  }

  void sumsFilesFoldersAndDates() {
    // The three dates fall on Nov 17, 16 and 14, 2023 in UTC. Ada's sums come from both of her
    // commits: 3 + 2 lines added, 1 deleted, and nothing from the pure move.
    const Index index = indexOf({
        commit("c", "Ada <a@x>", 1700200000, {{"b/x", "a/x", 0, 0}}, "Move x"),
        commit("b", "Ada <a@x>", 1700100000, {{"a/x", {}, 3, 1}, {"top.md", {}, 2, 0}}),
        commit("a", "Bo <b@x>", 1700000000, {{"README", {}, 5, 0}}),
    });
    const QList<Contributor> rows = contributors(index, QString());
    QCOMPARE(rows.size(), 2);
    const Contributor& ada = rows[0];
    QCOMPARE(ada.commits, 2);
    // Here a/x counts because the older commit changed it under that name, not because the move
    // names it as its source.
    QCOMPARE(ada.files, 3);  // a/x, top.md, b/x
    QCOMPARE(ada.add, 5);
    QCOMPARE(ada.del, 1);
    QCOMPARE(ada.folders, (QStringList{"", "a", "b"}));
    QCOMPARE(ada.newest->Message, u"Move x"_qs);
    QCOMPARE(contributorSummary(ada),
             u"2 commits \u00b7 3 files \u00b7 +5 \u22121 \u00b7 Nov 16, 2023 \u2013 Nov 17, 2023"_qs);
    // One commit: the same day on both sides; only top-level files: "/".
    const Contributor& bo = rows[1];
    QCOMPARE(contributorSummary(bo), u"1 commits \u00b7 1 files \u00b7 +5 \u22120 \u00b7 Nov 14, 2023 \u2013 Nov 14, 2023"_qs);
    QCOMPARE(bo.folders, QStringList{QString()});
    QCOMPARE(folderTitle(bo.folders.first()), u"/"_qs);
  }

  void renamedFromCountsNotItsSource() {
    const Index index = indexOf({commit("a", "Ada <a@x>", 1000, {{"b/x", "a/x", 0, 0}})});
    // Copies the row, since the list returned by contributors() is gone at the end of this
    // statement.
    const Contributor ada = contributors(index, QString()).first();
    // The move from a/x to b/x is the one change, so neither the file a/x nor the folder "a" may
    // appear.
    QCOMPARE(ada.files, 1);
    QCOMPARE(ada.folders, QStringList{"b"});
  }

  void cancelledGivesNothing() {
    const Index index = indexOf({commit("a", "Ada <a@x>", 1000, {{"x", {}, 1, 0}})});
    Task task;
    // Cancelled before the call, so the result is empty even though the index holds a commit that
    // would give one row.
    task.cancel();
    QVERIFY(contributors(index, QString(), task).isEmpty());
    QVERIFY(contributors(Index(), QString()).isEmpty());
  }
};

// The model needs no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(AuthorsModelTest)
#include "authors_model_test.moc"
