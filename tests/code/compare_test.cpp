// The comparison page and its revision pickers over the demo: the starting
// pair, the patch between them, the pickers' pages, search and Return.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "code/compare.h"
#include "code/revision_picker.h"
#include "core/code_rows.h"
#include "support/demo_store.h"

namespace {

// Commits from the highest number down to 1, so index i holds "Commit" count - i. A count of 0
// gives an empty list.
QList<Commit> madeUp(int count) {
  QList<Commit> commits;
  for (int n = count; n > 0; --n) {
    Commit commit;
    // Pads the number with zeros to 39 digits, which with the letter makes 40 characters, the
    // length of a full Git hash.
    commit.Hash = QStringLiteral("c%1").arg(n, 39, 10, QLatin1Char('0'));
    commit.Message = QStringLiteral("Commit %1").arg(n);
    commits << commit;
  }
  return commits;
}

// Waits until the list has answered its current text.
bool answered(RevisionList& list) { return QTest::qWaitFor([&] { return !list.waiting(); }, 30000); }

}  // namespace

// The demo is loaded once into a store that all tests share, and the pages under test write their
// title and detail into it.
class CompareTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s)); }
  // Clears the title in the shared store, so that no test can pass on a title set by the one
  // before.
  void cleanup() { s.setTitle(QString()); }

  void startsAtTheTimelinesEnds() {
    Compare page(s, *s.report());
    QCOMPARE(page.from(), s.report()->Timeline.first());
    QCOMPARE(page.to(), s.report()->Tip);
    QVERIFY(page.fromPicker()->buttonText().endsWith(u"iteration 1"_qs));
    QVERIFY(page.toPicker()->buttonText().endsWith(u"iteration 140"_qs));
    // Eight characters come before the double space that separates them from the rest of the
    // button's text.
    QCOMPARE(page.fromPicker()->buttonText().indexOf(u"  "_qs), 8);
    QVERIFY(page.compareButton()->isEnabled());

    QTest::mouseClick(page.compareButton(), Qt::LeftButton);
    // The title changes within the click, but the patch arrives later, so the detail may be read
    // only after waitForDetail.
    QCOMPARE(s.title(), u"Snapshot diff"_qs);
    QVERIFY(s.isPatch());
    QVERIFY(waitForDetail(s));
    QVERIFY2(s.detail().contains(u"10 files changed, 1429 insertions(+), 425 deletions(-)"_qs),
             qPrintable(s.detail().left(400)));
    // The same patch takes 1580 rows side by side and 1922 in one column; the 342 fewer are rows
    // that hold a removed and an added line together.
    QCOMPARE(codeRows(s.detail(), true, true).size(), 1580);
    QCOMPARE(codeRows(s.detail(), true, false).size(), 1922);

    // The other way round: the reverse patch.
    const QString from = page.from();
    page.setFrom(page.to());
    // Needs the saved value, because page.from() already returns the other end by now.
    page.setTo(from);
    QTest::mouseClick(page.compareButton(), Qt::LeftButton);
    QVERIFY(waitForDetail(s));
    QVERIFY(s.detail().contains(u"10 files changed, 425 insertions(+), 1429 deletions(-)"_qs));

    // Both ends are now the same revision, which gives a message in place of an empty patch.
    page.setFrom(page.to());
    QTest::mouseClick(page.compareButton(), Qt::LeftButton);
    QVERIFY(waitForDetail(s));
    QCOMPARE(s.detail(), u"No changes or empty file"_qs);
  }

  void waitsForBothChoices() {
    Report report = *s.report();
    // Without a timeline there is no first revision to start from, so one choice stays open.
    report.Timeline.clear();
    Compare page(s, report);
    QCOMPARE(page.fromPicker()->buttonText(), u"Select revision"_qs);
    QVERIFY(!page.compareButton()->isEnabled());
    page.setFrom(u"f"_qs.repeated(40));  // not in the index
    QCOMPARE(page.fromPicker()->buttonText(), u"Select revision"_qs);
    // The button asks only whether both ends are set. A hash that the index does not know keeps
    // the placeholder text but still counts as a choice.
    QVERIFY(page.compareButton()->isEnabled());
  }

  void picksFromTheDemo() {
    Compare page(s, *s.report());
    page.show();
    RevisionPicker* picker = page.fromPicker();
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    RevisionList* list = picker->list();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QCOMPARE(list->size(), QSize(540, 410));
    QCOMPARE(list->pagerText()->text(), u"Results: 140 \u00b7 Page 1"_qs);
    // A page holds 100 commits, so 140 make one full page and one of 40.
    QCOMPARE(list->model()->rowCount(), 100);
    QTest::mouseClick(list->nextButton(), Qt::LeftButton);
    QCOMPARE(list->model()->rowCount(), 40);
    QVERIFY(!list->nextButton()->isEnabled());
    QCOMPARE(list->pagerText()->text(), u"Results: 140 \u00b7 Page 2"_qs);

    QTest::keyClicks(list->field(), u"iteration 1"_qs);
    // Typing goes back to the first page at once, before the answer to the new text has come.
    QCOMPARE(list->page(), 0);
    QVERIFY(answered(*list));
    // The text matches anywhere in the message: iteration 1, then 10 to 19, then 100 to 140, which
    // is 1 + 10 + 41 = 52.
    QCOMPARE(list->pagerText()->text(), u"Results: 52 \u00b7 Page 1"_qs);
    QTest::keyClick(list->field(), Qt::Key_Return);
    QVERIFY(list->isHidden() || !picker->list());
    // Return takes the first row shown, the newest match, and not the exact match "iteration 1".
    QCOMPARE(s.index()->lookup.value(page.from())->Message.endsWith(u"iteration 140"_qs), true);
    QVERIFY(page.fromPicker()->buttonText().endsWith(u"iteration 140"_qs));
  }

  void searchesIdsByTheLowerCasedQuery() {
    const QString tip = s.report()->Tip;
    RevisionList list(s.report()->Commits, [](const QString&) {});
    // Hashes are stored in lower case, so the upper-case prefix can match only if the query is
    // lowered first.
    list.field()->setText(tip.left(7).toUpper());
    QVERIFY(answered(list));
    QCOMPARE(list.model()->rowCount(), 1);
    QCOMPARE(list.model()->rowAt(0).Hash, tip);
  }

  void returnChoosesThePagesFirstRow_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("first page") << 250 << 0 << QString() << u"Commit 250"_qs;
    // Page 1 starts at index 100, and 250 - 100 = 150.
    QTest::newRow("second page") << 250 << 1 << QString() << u"Commit 150"_qs;
    QTest::newRow("third page") << 250 << 2 << QString() << u"Commit 50"_qs;
    QTest::newRow("no commits") << 0 << 0 << QString() << QString();
    QTest::newRow("no match") << 250 << 0 << u"nothing"_qs << QString();
    // The matches are 20 and 200 to 209. The list runs from the newest down, so 209 comes first.
    QTest::newRow("a match") << 250 << 0 << u"commit 20"_qs << u"Commit 209"_qs;
  }
  void returnChoosesThePagesFirstRow() {
    QFETCH(int, count);
    QFETCH(int, page);
    QFETCH(QString, query);
    QFETCH(QString, chosen);
    const QList<Commit> commits = madeUp(count);
    QStringList picked;
    RevisionList list(commits, [&](const QString& hash) { picked << hash; });
    list.field()->setText(query);
    QVERIFY(answered(list));
    // Comes after the answer, since a new text would put the list back on page 0.
    list.setPage(page);
    list.submit();
    list.submit();  // once chosen, nothing more
    if (chosen.isEmpty()) {
      QVERIFY(picked.isEmpty());
      return;
    }
    QCOMPARE(picked.size(), 1);
    const auto found = std::find_if(commits.begin(), commits.end(), [&](const Commit& c) { return c.Hash == picked[0]; });
    QCOMPARE(found->Message, chosen);
  }

  void arrowsAndReturnChooseAnyRow() {
    const QList<Commit> commits = madeUp(250);
    QStringList picked;
    RevisionList list(commits, [&](const QString& hash) { picked << hash; });
    // The first Down leaves the field for row 0 of the list. The two sent to the list itself then
    // move on to row 2.
    QTest::keyClick(list.field(), Qt::Key_Down);
    QCOMPARE(list.list()->currentIndex().row(), 0);
    QTest::keyClick(list.list(), Qt::Key_Down);
    QTest::keyClick(list.list(), Qt::Key_Down);
    QTest::keyClick(list.list(), Qt::Key_Return);
    QCOMPARE(picked, QStringList{commits[2].Hash});
  }

  void returnWaitsForTheAnswer() {
    QStringList picked;
    RevisionList list(madeUp(250), [&](const QString& hash) { picked << hash; });
    list.field()->setText(u"Commit 1"_qs);
    QVERIFY(list.waiting());
    list.submit();
    // A Return during the wait is dropped and not kept for later: after the answer it takes a
    // second submit to choose, and just one hash is picked in all.
    QVERIFY(picked.isEmpty());
    QVERIFY(answered(list));
    list.submit();
    QCOMPARE(picked.size(), 1);
  }
};

QTEST_MAIN(CompareTest)
#include "compare_test.moc"
