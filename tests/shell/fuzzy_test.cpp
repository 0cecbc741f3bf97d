// The palette's ranking: scores of single texts and the order, limits and
// recent-first rule of whole candidate lists.

#include "shell/fuzzy.h"

#include <QTest>

#include <optional>

namespace {

// Gives each candidate the same icon and destination, so only id, title and subtitle can make one
// rank differently from another.
Choice item(const QString& id, const QString& title, const QString& subtitle = {}) {
  return Choice{id, title, subtitle, "doc.text", Destination{Destination::Open{}}};
}

// Candidates "c0" … "c<n-1>" titled "item <i>".
Choices numbered(int n) {
  Choices list;
  for (int i = 0; i < n; ++i) list.append(item(QString("c%1").arg(i), QString("item %1").arg(i)));
  return list;
}

// Reduces a ranking to its ids in order, so one comparison checks membership, order and length
// together.
QStringList ids(const Choices& list) {
  QStringList out;
  for (const Choice& c : list) out.append(c.id);
  return out;
}

// Has exactly 40 characters. The length matters: shortIdsDoNotJump cuts off one character and the
// id rule no longer applies.
const QString commitId = "abcdef0123456789abcdef0123456789abcdef01";

}  // namespace

class FuzzyTest : public QObject {
  Q_OBJECT

 private slots:
  void score_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // -1: no match

    // An empty query matches any text with 0, which is distinct from no match; score() maps a
    // missing result to -1 to keep the two apart.
    QTest::newRow("empty query") << "" << "anything" << 0;
    QTest::newRow("empty query, empty text") << "" << "" << 0;
    QTest::newRow("equal in other case") << "ReadMe" << "README" << 10000;
    // Prefix scores here are 5000 less the text's length, so "abc" gives 5000 - 3 = 4997.
    // Substrings start from 3000 in the same way.
    QTest::newRow("prefix") << "ab" << "abc" << 4997;
    QTest::newRow("substring") << "b" << "abc" << 2997;
    // The text has 2000 characters, and 5000 - 2000 would be 3000. The score stops at 4000
    // instead, which keeps a long prefix match above any substring match.
    QTest::newRow("long prefix is capped") << "ab" << "ab" + QString(1998, 'x') << 4000;
    QTest::newRow("long substring is capped") << "ab" << "x" + QString("ab") + QString(1997, 'x')
                                              << 2000;
    // Letters matched in order but apart earn 20 at a word boundary and 5 when they directly
    // follow the previous match. Here both letters sit at boundaries: 20 + 20 = 40. "a-bc" below
    // gives 20 + 20 + 5 = 45.
    QTest::newRow("boundary after separator") << "ab" << "a_b" << 40;
    QTest::newRow("no boundary") << "ab" << "axb" << 20;
    QTest::newRow("out of order") << "ab" << "ba" << -1;
    QTest::newRow("empty text") << "a" << "" << -1;
    QTest::newRow("run after boundary") << "abc" << "a-bc" << 45;
    QTest::newRow("run broken") << "abc" << "xabyc" << 5;
    QTest::newRow("slash boundary") << "fb" << "foo/bar" << 40;
    QTest::newRow("dot boundary") << "mc" << "main.cpp" << 40;
    QTest::newRow("accented prefix") << "É" << "école" << 4995;
    // Length counts whole visible characters after composing, so "e" plus its accent is one: 5000
    // - 5 = 4995. The rows below depend on the same counting, and a letter never matches part of
    // an accented one.
    QTest::newRow("decomposed text composes") << "é" << "e\u0301cole" << 4995;
    QTest::newRow("base letter is not the accented one") << "e" << "e\u0301x" << -1;
    QTest::newRow("emoji is one character") << "ab" << "ab\U0001F600" << 4997;
    QTest::newRow("cr lf is one character") << "a" << "a\r\n" << 4998;
    QTest::newRow("mark joins the last matched letter") << "ab" << "xab\u0301" << -1;
    QTest::newRow("wide letters before the match") << "ab" << "日ab" << 2997;
    QTest::newRow("dotted capital I lower-cases to two") << "i" << "\u0130x" << -1;
  }

  void score() {
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<int> got = fuzzyScore(query, text);
    QCOMPARE(got.value_or(-1), expected);
  }

  void emptyQueryListsLeadingCandidates_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  \t\n ";
  }

  void emptyQueryListsLeadingCandidates() {
    QFETCH(QString, query);
    // Without a query the limit is 30 candidates, lower than the 80 that apply to a text query.
    const Choices got = rankChoices(numbered(40), query, {});
    QCOMPARE(ids(got), ids(numbered(30)));
  }

  void emptyQueryPutsRecentFirst() {
    const Choices got = rankChoices(numbered(40), "", {"c38", "gone", "c1"});
    QStringList expected{"c38", "c1", "c0"};
    // "gone" names no candidate and is skipped. c1 is already among the recent ones, so after c0
    // the rest continues at c2 with no duplicate.
    for (int i = 2; expected.size() < 30; ++i) expected.append(QString("c%1").arg(i));
    QCOMPARE(ids(got), expected);
  }

  void emptyQueryIgnoresCancellation() {
    const Task stop;
    stop.cancel();
    // The same cancelled task empties a text query's result in cancelledRankingIsEmpty; the empty
    // query still returns its full list.
    QCOMPARE(rankChoices(numbered(3), "", {}, stop).size(), 3);
  }

  void commitIdPrefix_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    const QStringList first{"commit", "title"};
    const QStringList byText{"title", "commit"};
    QTest::newRow("four leading characters") << "abcd" << first;
    QTest::newRow("whole id") << commitId << first;
    // The id rule needs at least four characters and the exact letter case. Below that, or in
    // capitals, only the text scores decide.
    QTest::newRow("three characters") << "abc" << byText;
    QTest::newRow("other letter case") << "ABCD" << byText;
  }

  void commitIdPrefix() {
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // The title item equals the query (10000); by text alone the commit only
    // has its subtitle's prefix, so it ranks second.
    const Choices list{item("title", query.toLower()),
                       item(commitId, "Fix the parser", commitId.left(10) + " · Ann")};
    QStringList got = ids(rankChoices(list, query, {}));
    got.replaceInStrings(commitId, "commit");
    QCOMPARE(got, expected);
  }

  void shortIdsDoNotJump() {
    // An id of 39 characters is not a commit id.
    const QString id = commitId.left(39);
    // Neither title nor subtitle of the second item matches "abcd", so it could appear only
    // through its id.
    const Choices list{item("x", "abcd"), item(id, "nothing", "")};
    QCOMPARE(ids(rankChoices(list, "abcd", {})), QStringList{"x"});
  }

  void subtitleOnlyWhenTitleMisses() {
    // "prefix" scores 4996 by its title, although its subtitle equals the query. Were the better
    // of the two taken, it would tie with "bysubtitle" and come first by input order.
    const Choices list{item("inorder", "a-x-b-x-c"), item("prefix", "abcd", "abc"),
                       item("bysubtitle", "zzz", "abc"), item("none", "zzz", "zzz")};
    QCOMPARE(ids(rankChoices(list, "abc", {})),
             (QStringList{"bysubtitle", "prefix", "inorder"}));
  }

  void equalScoresKeepInputOrder() {
    // The first three titles all have five characters and score 2995, so only input order
    // separates them; "x" equals the query and goes ahead.
    const Choices list{item("a", "one x"), item("b", "two x"), item("c", "six x"),
                       item("d", "x")};
    QCOMPARE(ids(rankChoices(list, "x", {})), (QStringList{"d", "a", "b", "c"}));
  }

  void atMostEightyMatches() {
    // Shorter titles score higher: "item 0" gets 4994, "item 10" gets 4993 and "item 100" gets
    // 4992. Score order therefore equals input order, and the cut falls after c79.
    const Choices got = rankChoices(numbered(200), "item", {});
    QCOMPARE(got.size(), 80);
    QCOMPARE(got.front().id, QString("c0"));
    QCOMPARE(got.back().id, QString("c79"));
  }

  void cancelledRankingIsEmpty() {
    const Task stop;
    stop.cancel();
    QVERIFY(rankChoices(numbered(10), "item", {}, stop).isEmpty());
  }
};

QTEST_APPLESS_MAIN(FuzzyTest)
#include "fuzzy_test.moc"
