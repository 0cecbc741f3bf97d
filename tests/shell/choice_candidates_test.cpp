// The palette's candidate list: which files, authors and commits join the
// fixed items for a query, and the items made of them.

#include "shell/choice_candidates.h"

#include <QTest>

namespace {

// Checks candidateChoices against a small in-memory report by comparing the ids of the returned
// items in order, then checks the items that fileChoice, authorChoice and commitChoice build.
// sample supplies two files and two commits, ids turns a list into comparable strings, and fixed
// is the item expected at the front of the results. Author names are passed to candidateChoices
// separately from the report. The last case hands over a stop handle that is already cancelled.
Report sample() {
  Report r;
  r.Root = "/repo";
  r.Files = {File{"src/main.cpp", "b1", 10, 2}, File{"README", "b2", 5, 1}};
  r.Commits = {Commit{"c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2", "Ann", "Second", "", 2, {}},
               Commit{"c1", "Bob", "First", "", 1, {}}};
  return r;
}

QStringList ids(const Choices& list) {
  QStringList out;
  for (const Choice& c : list) out.append(c.id);
  return out;
}

const Choices fixed{Choice{"open", "Open Repository…", "", "folder", {Destination::Open{}}}};

}  // namespace

class ChoiceCandidatesTest : public QObject {
  Q_OBJECT

 private slots:
  void included_data() {
    QTest::addColumn<bool>("withReport");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("expected");
    const QString c2 = sample().Commits[0].Hash;
    // The author names are passed in this row too, yet the result is the fixed item alone.
    QTest::newRow("no report") << false << "main" << QStringList{} << QStringList{"open"};
    QTest::newRow("empty query, nothing recent")
        << true << "" << QStringList{} << QStringList{"open", "author:Ann", "author:Bob"};
    // Recent ids admit files and commits but do not order them: c1 is named first and still comes
    // last. Bob is named as well, yet is listed once.
    QTest::newRow("empty query, recent file and commit")
        << true << "" << QStringList{"c1", "file:README", "author:Bob"}
        << QStringList{"open", "file:README", "author:Ann", "author:Bob", "c1"};
    // A single blank is not an empty query: files and commits join although nothing is recent.
    QTest::newRow("spaces include everything")
        << true << " " << QStringList{}
        << QStringList{"open", "file:src/main.cpp", "file:README", "author:Ann", "author:Bob",
                       c2, "c1"};
  }

  void included() {
    QFETCH(bool, withReport);
    QFETCH(QString, query);
    QFETCH(QStringList, recent);
    QFETCH(QStringList, expected);
    const Report r = sample();
    const Choices got =
        candidateChoices(fixed, withReport ? &r : nullptr, {"Ann", "Bob"}, recent, query);
    QCOMPARE(ids(got), expected);
  }

  void items() {
    const Report r = sample();
    const Choice file = fileChoice(r.Files[0]);
    QCOMPARE(file.title, QString("main.cpp"));
    QCOMPARE(file.subtitle, QString("src/main.cpp"));
    QCOMPARE(file.icon, QString("doc.text"));
    QCOMPARE(std::get<Destination::File>(file.action.value).file.ID, QString("b1"));

    const Choice author = authorChoice("Ann");
    QCOMPARE(author.subtitle, QString("Author"));
    QCOMPARE(author.icon, QString("person"));
    QCOMPARE(std::get<Destination::Author>(author.action.value).name, QString("Ann"));

    const Choice commit = commitChoice(r.Commits[0]);
    QCOMPARE(commit.title, QString("Second"));
    QCOMPARE(commit.subtitle, QString("c2c2c2c2c2 · Ann"));
    QCOMPARE(commit.icon, QString("point.3.connected.trianglepath.dotted"));
    // A short id is shown whole.
    QCOMPARE(commitChoice(r.Commits[1]).subtitle, QString("c1 · Bob"));
  }

  void cancelledListIsEmpty() {
    const Report r = sample();
    const Task stop;
    stop.cancel();
    // Even the fixed item is missing once the handle is cancelled.
    QVERIFY(candidateChoices(fixed, &r, {}, {}, "x", stop).isEmpty());
  }
};

QTEST_APPLESS_MAIN(ChoiceCandidatesTest)
#include "choice_candidates_test.moc"
