// The hotspot page's rules without a window: header clicks, which listing
// the options show, and the texts and bar of a row.

#include <QTest>

#include "../core/records_build.h"
#include "support/pinned.h"
#include "analysis/hotspots_model.h"

namespace {

// The expected texts rest on this: the locale gives "1,202" its comma, and 1700000000 is 22:13 on
// Nov 14 in UTC but already Nov 15 two hours further east.
const Pinned pinned("UTC", "en_US.UTF-8");

// Newest first. b is in all three commits, a and c in one each. Changes without numbers count as
// one added line and none deleted, which the totals in rowTexts() rely on.
Report sample() {
  Report report;
  report.Commits = {
      commit("c3", 1700000000, {change("b", 1200, 34), change("a")}, "bob"),
      commit("c2", 1600000000, {change("b", 1, 0)}),
      commit("c1", 1500000000, {change("b"), change("c")}),
  };
  return report;
}

HotspotOptions sortedBy(qint64 sort) {
  HotspotOptions options;
  options.sort = sort;
  return options;
}

}  // namespace

class HotspotsModelTest : public QObject {
  Q_OBJECT

 private slots:
  void headerClicks_data() {
    QTest::addColumn<QList<qint64>>("clicks");
    QTest::addColumn<qint64>("sort");
    QTest::addColumn<bool>("reverse");
    QTest::newRow("none") << QList<qint64>{} << qint64(0) << false;
    // The initial state is column 0 descending, so a first click there already reverses it.
    QTest::newRow("the active column flips") << QList<qint64>{0} << qint64(0) << true;
    QTest::newRow("another column sorts descending") << QList<qint64>{1} << qint64(1) << false;
    QTest::newRow("again ascending") << QList<qint64>{1, 1} << qint64(1) << true;
    QTest::newRow("third click descending") << QList<qint64>{1, 1, 1} << qint64(1) << false;
    // Column 1 was ascending when column 4 was clicked; the direction belongs to the active column
    // and is not carried over.
    QTest::newRow("switching resets the direction") << QList<qint64>{1, 1, 4} << qint64(4) << false;
    QTest::newRow("back to the first") << QList<qint64>{5, 0} << qint64(0) << false;
  }
  void headerClicks() {
    QFETCH(QList<qint64>, clicks);
    HotspotSort state;
    // clicked() returns the next state, so its result must be assigned or the click is lost.
    for (const qint64 column : clicks) state = state.clicked(column);
    QTEST(state.sort, "sort");
    QTEST(state.reverse, "reverse");
  }

  void listings() {
    const Report report = sample();
    const Index index(report);
    // The default options are answered from the index alone, so the page has rows before a result
    // exists.
    const std::optional<HotspotListing> all = hotspotListing(HotspotOptions(), index, std::nullopt);
    QVERIFY(all);
    // a and c tie with one commit each and come in path order.
    QCOMPARE(all->paths, QStringList({"b", "a", "c"}));
    QCOMPARE(all->peak, 3);

    // Another option waits for its own result; an older one never shows.
    const HotspotOptions added = sortedBy(1);
    QVERIFY(!hotspotListing(added, index, std::nullopt));
    const std::optional<HotspotResult> byDeleted = sortedBy(2).evaluate(index, report.Commits);
    // A result is shown just for the options it was computed with. The one sorted by column 2 is
    // refused for column 1, so the rows never disagree with the header.
    QVERIFY(!hotspotListing(added, index, byDeleted));
    const std::optional<HotspotResult> byAdded = added.evaluate(index, report.Commits);
    const std::optional<HotspotListing> shown = hotspotListing(added, index, byAdded);
    QVERIFY(shown);
    QCOMPARE(shown->paths, byAdded->paths);

    // The defaults ignore a stored result.
    QCOMPARE(hotspotListing(HotspotOptions(), index, byAdded)->paths, all->paths);
    // With no files the peak is 1 and not 0, as the bars are divided by it.
    QCOMPARE(hotspotListing(HotspotOptions(), Index(), std::nullopt)->peak, 1);
  }

  void keysFollowEquality() {
    const HotspotOptions base;
    // Nine copies of the defaults, each changed in a single field below, so a field left out of
    // the key makes two keys equal.
    QList<HotspotOptions> others(9, base);
    others[0].name = "a";
    others[1].dir = "a";
    others[2].ext = "a";
    others[3].tests = true;
    others[4].generated = true;
    others[5].sort = 1;
    others[6].reverse = true;
    // The epoch is a real cutoff and must differ from having none, even though its number of
    // seconds is 0.
    others[7].cutoff = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    others[8].name = "1:a|";  // no text can pass for another field
    QCOMPARE(hotspotKey(base), hotspotKey(HotspotOptions()));
    QSet<QString> keys{hotspotKey(base)};
    for (const HotspotOptions& other : others) keys.insert(hotspotKey(other));
    // The set drops duplicates, so 10 means that the defaults and the nine variants all have
    // different keys.
    QCOMPARE(keys.size(), 10);
    HotspotOptions sameInstant;
    // The same instant written with an offset of one hour. QDateTime treats both as equal, so
    // their keys must match too.
    sameInstant.cutoff = QDateTime::fromSecsSinceEpoch(0, Qt::OffsetFromUTC, 3600);
    QCOMPARE(hotspotKey(sameInstant), hotspotKey(others[7]));
  }

  void rowTexts() {
    const Report report = sample();
    const Index index(report);
    HotspotsModel model;
    model.setListing(*hotspotListing(HotspotOptions(), index, std::nullopt));
    QCOMPARE(model.rowCount(), 3);
    const QModelIndex b = model.index(0);
    QCOMPARE(b.data().toString(), QString("b"));
    // The bar is the file's commits divided by the peak: 3 / 3 here and 1 / 3 for a.
    QCOMPARE(b.data(HotspotsModel::BarRole).toDouble(), 1.0);
    QCOMPARE(b.data(HotspotsModel::CommitsRole).toString(), QString("3"));
    // 1200 + 1 + 1 over the three commits; with the 34 deleted lines the churn is 1,236.
    QCOMPARE(b.data(HotspotsModel::AddedRole).toString(), QString("1,202"));
    QCOMPARE(b.data(HotspotsModel::DeletedRole).toString(), QString("34"));
    QCOMPARE(b.data(HotspotsModel::ChurnRole).toString(), QString("1,236"));
    // bob made the newest commit, and the other two share the helper's default author.
    QCOMPARE(b.data(HotspotsModel::PeopleRole).toString(), QString("2"));
    QCOMPARE(b.data(HotspotsModel::ModifiedRole).toString(), QString("Nov 14, 2023"));
    QCOMPARE(model.index(1).data(HotspotsModel::BarRole).toDouble(), 1.0 / 3);
  }
};

// No application object is created, so tests added here cannot use widgets or wait for events.
QTEST_APPLESS_MAIN(HotspotsModelTest)
#include "hotspots_model_test.moc"
