// The revision picker's pages and titles.

#include <QTest>

#include "code/revision_list_model.h"

// The expected numbers sit in the rows of the data function, and a slot without one, such as
// writesTitles(), compares directly.
class RevisionListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void slicesPagesOfAHundred_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("none") << 0 << 0 << 0 << 0 << false << false;
    QTest::newRow("200, first") << 200 << 0 << 0 << 100 << false << true;
    // A next page exists only if entries remain after the slice: of 200, page 1 takes 100 to 199
    // and leaves none, while of 250 it leaves 50.
    QTest::newRow("200, second") << 200 << 1 << 100 << 100 << true << false;
    QTest::newRow("250, first") << 250 << 0 << 0 << 100 << false << true;
    QTest::newRow("250, second") << 250 << 1 << 100 << 100 << true << true;
    QTest::newRow("250, third") << 250 << 2 << 200 << 50 << true << false;
    // A page past the end gives an empty slice whose start stops at the count, 250 instead of 500.
    QTest::newRow("beyond the end") << 250 << 5 << 250 << 0 << true << false;
  }
  void slicesPagesOfAHundred() {
    QFETCH(int, count);
    QFETCH(int, page);
    const RevisionSlice slice = revisionSlice(count, page);
    QTEST(int(slice.start), "start");
    QTEST(int(slice.size), "size");
    QTEST(slice.previous, "previous");
    QTEST(slice.next, "next");
  }

  void writesTitles() {
    QCOMPARE(revisionTitle(nullptr), u"Select revision"_qs);
    Commit commit;
    commit.Hash = u"0123456789abcdef"_qs;
    commit.Message = u"Fix it"_qs;
    QCOMPARE(revisionTitle(&commit), u"01234567  Fix it"_qs);
    // Pages count from zero in the code and from one in the text, so 2 reads Page 3.
    QCOMPARE(revisionPagerText(250, 2), u"Results: 250 \u00b7 Page 3"_qs);
    QCOMPARE(revisionPagerText(0, 0), u"Results: 0 \u00b7 Page 1"_qs);
  }
};

QTEST_GUILESS_MAIN(RevisionListModelTest)
#include "revision_list_model_test.moc"
