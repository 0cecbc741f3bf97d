// The commit list over the demo repository and over made-up commits: what a
// page lists, its rows' texts and buttons, narrowing to the selected path,
// paging and its resets, and the requests behind the buttons.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "code/history_list.h"
#include "support/demo_store.h"

namespace {

// The prefix goes into the hash alone. Two lists with different prefixes therefore differ in their
// first commit even where numbers and messages agree, which pagesAndResets uses to force a reset.
QList<Commit> madeUp(int count, const QString& prefix = QStringLiteral("c")) {
  QList<Commit> commits;
  for (int n = count; n > 0; --n) {
    Commit commit;
    commit.Hash = QStringLiteral("%1%2").arg(prefix).arg(n, 39, 10, QLatin1Char('0'));
    commit.Message = QStringLiteral("Commit %1").arg(n);
    commit.Author = QStringLiteral("Ada <ada@example.com>");
    // A single changed file, with one line added and none removed.
    commit.Changes = {{QStringLiteral("a.txt"), {}, 1, 0}};
    commits << commit;
  }
  return commits;
}

// Finds the first top-level row whose text ends with the message, or an invalid index if there is
// none. Callers pass "iteration 1" with the word, because a bare "1" would also fit 11 or 131.
QModelIndex commitRow(const History& history, const QString& message) {
  const HistoryModel* model = history.model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (index.data().toString().endsWith(message)) return index;
  }
  return {};
}

}  // namespace

// All tests share one demo store. The lists read the selected path from it and write path, title,
// detail and page back, so a test sees the effect of a button by asking the store.
class HistoryListTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s)); }
  // A path left selected by one test would narrow the list of the next, so it is cleared each
  // time.
  void init() { s.setPath(QString()); }

  // Pages are zero-based and hold 200 commits. With 401 commits the last page is 2, so a request
  // for 9 shows 2 and a request for -1 shows 0. An empty list still has page 0 as its last, and
  // the pager appears only from 201 on.
  void pagingClampsTheRequestedPage_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("pager");
    QTest::newRow("empty") << 0 << 0 << 0 << 0 << false;
    QTest::newRow("one page") << 200 << 0 << 0 << 0 << false;
    QTest::newRow("one more") << 201 << 1 << 1 << 1 << true;
    QTest::newRow("beyond the last") << 401 << 9 << 2 << 2 << true;
    QTest::newRow("negative") << 401 << -1 << 2 << 0 << true;
  }
  void pagingClampsTheRequestedPage() {
    QFETCH(int, count);
    QFETCH(int, requested);
    const HistoryPaging paging = historyPaging(count, requested);
    // QTEST fetches the expected value from the named column itself, which is why only the two
    // inputs are fetched above.
    QTEST(paging.last, "last");
    QTEST(paging.shown, "shown");
    QTEST(paging.pager(), "pager");
  }

  void listsTheDemoHistory() {
    History history(s, *s.report());
    const HistoryModel* model = history.model();
    QCOMPARE(model->rowCount(), 140);
    // The pager is hidden through the widget that holds its text, and 140 commits fit on one page.
    QVERIFY(history.pagerText()->parentWidget()->isHidden());
    QVERIFY(history.clearFilterButton()->isHidden());
    int travel = 0;
    for (int row = 0; row < model->rowCount(); ++row)
      travel += model->index(row, 0).data(HistoryModel::TravelRole).toBool();
    // One commit short of the full list: iteration 71 lies on a side branch, and such a commit
    // offers no time travel.
    QCOMPARE(travel, 139);
    QVERIFY(!commitRow(history, u"iteration 71"_qs).data(HistoryModel::TravelRole).toBool());

    const QModelIndex top = model->index(0, 0);
    QCOMPARE(top.data().toString(), u"Update web/index.ts · iteration 140"_qs);
    QCOMPARE(top.data(HistoryModel::CountsRole).toString(), u"2 files   +188   −180"_qs);
    QVERIFY(top.data(HistoryModel::MetaRole).toString().startsWith(s.report()->Commits.first().Hash.left(8) +
                                                                  u"  ·  Ines Duarte <dev2@duzez.example>  ·  "_qs));
    // The counts of the files add up to those of the commit above: 187 + 1 = 188 added and 179 + 1
    // = 180 removed.
    QCOMPARE(model->index(0, 0, top).data(HistoryModel::CountsRole).toString(), u"+187  −179"_qs);
    QCOMPARE(model->index(1, 0, top).data(HistoryModel::CountsRole).toString(), u"+1  −1"_qs);

    const QModelIndex first = commitRow(history, u"iteration 1"_qs);
    QCOMPARE(first.data(HistoryModel::CountsRole).toString(), u"18 files   +539   −0"_qs);
    // The first commit has no parent, so its files have no earlier state to show.
    QVERIFY(!model->index(0, 0, first).data(HistoryModel::BeforeRole).toBool());
    // A commit without file changes is still listed, with zeros for its counts.
    QCOMPARE(commitRow(history, u"iteration 73"_qs).data(HistoryModel::CountsRole).toString(),
             u"0 files   +0   −0"_qs);
  }

  void narrowsToTheSelectedPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rows");
    QTest::newRow("a file") << u"README.md"_qs << 18;
    // The selected path is compared whole and not as a prefix, so a folder lists nothing although
    // commits changed files inside it.
    QTest::newRow("a folder") << u"web/"_qs << 0;
    QTest::newRow("nothing") << QString() << 140;
  }
  void narrowsToTheSelectedPath() {
    QFETCH(QString, path);
    QFETCH(int, rows);
    History history(s, *s.report());
    s.setPath(path);
    // The list follows the store with a delay, so the row count is polled and not read once.
    QTRY_COMPARE(history.model()->rowCount(), rows);
    QCOMPARE(history.clearFilterButton()->isHidden(), path.isEmpty());
    if (!path.isEmpty()) {
      QCOMPARE(history.clearFilterButton()->text(), u"Clear filter · "_qs + path);
      history.clearFilterButton()->click();
      QCOMPARE(s.path(), QString());
    }
  }

  void embeddedListIgnoresTheSelection() {
    // The last argument, false, makes a list that keeps to the commits it was given.
    History history(s, s.report()->Commits.mid(0, 5), false);
    s.setPath(u"README.md"_qs);
    // Gives a narrowing that might be pending the chance to run. Without these two lines the count
    // of 5 could hold merely because nothing had happened yet.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(history.model()->rowCount(), 5);
    QVERIFY(history.clearFilterButton()->isHidden());
  }

  void pagesAndResets() {
    History history(s, madeUp(201), false);
    QVERIFY(!history.pagerText()->parentWidget()->isHidden());
    QCOMPARE(history.pagerText()->text(), u"Page 1 of 2 · 201 commits"_qs);
    QVERIFY(!history.previousButton()->isEnabled());
    history.nextButton()->click();
    // The second page holds what is left: 201 - 200 = 1.
    QCOMPARE(history.model()->rowCount(), 1);
    QCOMPARE(history.pagerText()->text(), u"Page 2 of 2 · 201 commits"_qs);
    QVERIFY(!history.nextButton()->isEnabled());

    // Fewer commits, the same first: the request stands, the last page shows.
    QList<Commit> fewer = madeUp(201);
    // Takes 60 commits out of the middle and leaves the first in place. The remaining 141 fit on
    // one page.
    fewer.remove(100, 60);
    history.setCommits(fewer);
    QCOMPARE(history.shownPage(), 0);
    QVERIFY(history.pagerText()->parentWidget()->isHidden());

    // Another first commit starts again at page 0.
    history.setCommits(madeUp(450));
    history.nextButton()->click();
    history.nextButton()->click();
    QCOMPARE(history.shownPage(), 2);
    QList<Commit> shrunk = madeUp(450).mid(0, 250);
    history.setCommits(shrunk);
    // Page 2 was requested, but 250 commits end at page 1.
    QCOMPARE(history.shownPage(), 1);
    history.previousButton()->click();
    // Previous counts from the page that is shown, 1, and not from the request for 2 still
    // standing behind it; otherwise this click would seem to do nothing.
    QCOMPARE(history.shownPage(), 0);
    history.nextButton()->click();
    // 300 commits still have a page 1, so landing on page 0 comes from the new first commit and
    // not from clamping.
    history.setCommits(madeUp(300, u"d"_qs));
    QCOMPARE(history.shownPage(), 0);
  }

  void aFileButtonNarrowsAndReturnsToTheFirstPage() {
    History history(s, *s.report());
    const QModelIndex top = history.model()->index(0, 0);
    history.selectChange(history.model()->index(1, 0, top));
    QTRY_COMPARE(s.path(), u"web/state.ts"_qs);
    // The path is set first and the rows follow later, hence a second polling check. More than
    // zero and fewer than 140 proves that the list was narrowed without fixing the number.
    QTRY_VERIFY(history.model()->rowCount() > 0 && history.model()->rowCount() < 140);
    QCOMPARE(history.shownPage(), 0);
  }

  void requestsFollowRenamesAndParents() {
    History history(s, *s.report());
    const QModelIndex commit = commitRow(history, u"iteration 20"_qs);
    QVERIFY(commit.isValid());
    QModelIndex archived;
    // File rows are children of their commit's row, so the renamed file is looked up by name below
    // it and not by position.
    for (int row = 0; row < history.model()->rowCount(commit); ++row)
      if (history.model()->index(row, 0, commit).data().toString() == u"archived.txt")
        archived = history.model()->index(row, 0, commit);
    QVERIFY(archived.isValid());

    history.before(archived);
    QCOMPARE(s.title(), u"archived.txt"_qs);
    QVERIFY(waitForDetail(s));
    // The title carries the new name, but the text must come from the old one: before the rename
    // the file was called legacy.txt, and asking the parent commit for archived.txt would find
    // nothing.
    QVERIFY(s.detail().startsWith(u"// legacy.txt revision 1"_qs));
    QCOMPARE(s.detail().count(QLatin1Char('\n')), 83);
    QVERIFY(!s.isPatch());

    history.diff(archived);
    QVERIFY(waitForDetail(s));
    QVERIFY(s.isPatch());
    QVERIFY2(s.detail().contains(u"rename from legacy.txt"_qs), qPrintable(s.detail()));
    // A pure rename shows up as such, and not as one file removed and another added.
    QVERIFY(s.detail().contains(u"0 insertions(+), 0 deletions(-)"_qs));

    history.patch(commit);
    QCOMPARE(s.title(), commit.data().toString());
    QVERIFY(waitForDetail(s));
    QVERIFY(s.detail().contains(u"diff --git"_qs));

    const QModelIndex root = commitRow(history, u"iteration 1"_qs);
    const Commit* first = history.model()->commitAt(root);
    // With no parent commit there is nothing to ask for, so the result converts to false.
    QVERIFY(!beforeRequest(s.report()->Root, *first, first->Changes.first()));
  }

  // The order of the titles matters too, because Return runs the first one. Time Machine is
  // missing for a commit off the timeline, and Before for a file of the root commit.
  void keyboardReachesEveryButtonOfARow_data() {
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("timeline commit") << u"iteration 140"_qs << QString() << QStringList{u"Patch"_qs, u"Time Machine"_qs};
    QTest::newRow("side-branch commit") << u"iteration 71"_qs << QString() << QStringList{u"Patch"_qs};
    QTest::newRow("renamed file") << u"iteration 20"_qs << u"archived.txt"_qs
                                  << QStringList{u"archived.txt"_qs, u"Diff"_qs, u"Before"_qs};
    QTest::newRow("root commit's file") << u"iteration 1"_qs << u"README.md"_qs
                                        << QStringList{u"README.md"_qs, u"Diff"_qs};
  }
  void keyboardReachesEveryButtonOfARow() {
    QFETCH(QString, commit);
    QFETCH(QString, change);
    History history(s, *s.report());
    QModelIndex row = commitRow(history, commit);
    QVERIFY(row.isValid());
    if (!change.isEmpty()) {
      // Kept aside because row is cleared and then reused for the file found among the children.
      const QModelIndex parent = row;
      row = {};
      for (int k = 0; k < history.model()->rowCount(parent); ++k)
        if (history.model()->index(k, 0, parent).data().toString() == change) row = history.model()->index(k, 0, parent);
      QVERIFY(row.isValid());
    }
    QStringList titles;
    for (const auto& action : history.rowActions(row)) titles << action.first;
    QTEST(titles, "actions");

    // Return runs the row's first button: a commit's patch, a change's path.
    s.setTitle(QString());
    history.list()->setCurrentIndex(row);
    QTest::keyClick(history.list(), Qt::Key_Return);
    // The title is set within the key press, while the path reaches the store later and has to be
    // polled.
    if (change.isEmpty()) QCOMPARE(s.title(), row.data().toString());
    else QTRY_COMPARE(s.path(), change);
  }

  void timeTravelMovesTheMachine() {
    History history(s, *s.report());
    const QModelIndex top = history.model()->index(0, 0);
    history.travel(top);
    QCOMPARE(s.page(), pageIndex(PageId::TimeMachine));
    // The timeline runs from the oldest commit to the newest and steps count from zero, so the top
    // row of the list is the last step.
    QCOMPARE(s.step(), s.report()->Timeline.size() - 1);
  }
};

QTEST_MAIN(HistoryListTest)
#include "history_list_test.moc"
