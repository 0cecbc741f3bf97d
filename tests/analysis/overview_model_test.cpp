// The dashboard's numbers over small reports: the activity window and bars,
// the heat map's cells, opacities and pointer, the hover texts, the metrics,
// languages and lists, and an empty history. New York, so one test day has 23 hours.

#include <QTest>

#include <numeric>

#include "../core/records_build.h"
#include "support/pinned.h"
#include "analysis/overview_model.h"

namespace {

// The zone matters here: the clock change on Mar 10, 2024 makes that day 23 hours long, which code
// counting in fixed 24-hour days would get wrong.
const Pinned pinned("America/New_York", "en_US.UTF-8");

// 24 hours in milliseconds. Calendar bounds come from startOf() instead, since a local day can be
// shorter.
constexpr qint64 day = 86400LL * 1000;

// Local midnight in milliseconds since the epoch, the unit of the model's window and bars.
qint64 startOf(int y, int m, int d) { return QDate(y, m, d).startOfDay().toMSecsSinceEpoch(); }

QDateTime noon(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0)); }

// One commit at noon on each given day, newest first, all on the timeline.
Report onDays(const QList<QDate>& days) {
  // `days` runs from oldest to newest. Prepending puts the newest commit first in Commits, while
  // appending keeps the oldest first in Timeline: two days give Commits c1, c0 and Timeline c0,
  // c1. Each commit adds 2 lines and deletes 1, so the growth is one line per commit.
  Report report;
  int n = 0;
  for (const QDate& date : days) {
    const QString hash = QStringLiteral("c%1").arg(n++);
    report.Commits.prepend(commit(hash, local(date.year(), date.month(), date.day()), {change("a.txt", 2, 1)}));
    report.Timeline.append(hash);
  }
  return report;
}

}  // namespace

// Lets a list of dates serve as a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<QDate>)

class OverviewModelTest : public QObject {
  Q_OBJECT

 private slots:
  // The model is a pure function of index, report, cutoff and the time passed as now, so these
  // rows fix now at noon on Jun 15, 2024. Without commits in the period, first, start and end all
  // fall on noon of the next day, and a week stays visible.
  void window_data() {
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<QDateTime>("cutoff");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("visible");
    // Earlier than each commit here, so it leaves none out.
    const QDateTime all = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    const qint64 tomorrowNoon = noon(2024, 6, 16).toMSecsSinceEpoch();
    QTest::newRow("no commits") << QList<QDate>{} << all << tomorrowNoon << tomorrowNoon << tomorrowNoon
                                << 7 * day;
    QTest::newRow("nothing in the period")
        << QList<QDate>{{2024, 1, 2}} << QDate(2024, 6, 9).startOfDay() << tomorrowNoon << tomorrowNoon
        << tomorrowNoon << 7 * day;
    // 90 calendar days back from Apr 2 cross the spring change: one hour short.
    QTest::newRow("all time, longer than 90 days")
        << QList<QDate>{{2024, 1, 2}, {2024, 4, 1}} << all << startOf(2024, 1, 2) << startOf(2024, 1, 3)
        << startOf(2024, 4, 2) << 90 * day - 3600 * 1000;
    // The commits span only three days, Jun 10 up to Jun 13, yet seven days are visible from the
    // same start.
    QTest::newRow("a few days still show a week")
        << QList<QDate>{{2024, 6, 10}, {2024, 6, 12}} << all << startOf(2024, 6, 10) << startOf(2024, 6, 10)
        << startOf(2024, 6, 13) << 7 * day;
    // The cutoff of Jun 11 drops both Jan 2 and Jun 10, so the window begins with the commit of
    // Jun 12, not at the cutoff.
    QTest::newRow("the period leaves out older days")
        << QList<QDate>{{2024, 1, 2}, {2024, 6, 10}, {2024, 6, 12}} << QDate(2024, 6, 11).startOfDay()
        << startOf(2024, 6, 12) << startOf(2024, 6, 12) << startOf(2024, 6, 13) << 7 * day;
  }
  void window() {
    QFETCH(QList<QDate>, days);
    QFETCH(QDateTime, cutoff);
    const Report report = onDays(days);
    const OverviewModel model(Index(report), report, cutoff, noon(2024, 6, 15));
    QTEST(model.window.first, "first");
    QTEST(model.window.start, "start");
    QTEST(model.window.end, "end");
    QTEST(model.window.visible, "visible");
    // Bars are missing exactly when the window is empty, that is, when first equals end.
    QCOMPARE(model.bars.isEmpty(), model.window.first == model.window.end);
  }

  void barsCoverMostOfTheirDay() {
    // Mar 10 2024 has 23 hours in New York.
    Report report = onDays({{2024, 3, 9}, {2024, 3, 10}});
    // A second commit on the short day, late in the evening, must join that day's bar and not
    // start another.
    report.Commits.prepend(commit("late", local(2024, 3, 10, 20), {change("b.txt")}));
    const OverviewModel model(Index(report), report, QDateTime(), noon(2024, 6, 15));
    QCOMPARE(model.bars.size(), 2);
    QCOMPARE(model.bars[0].start, startOf(2024, 3, 9));
    // A bar fills 83% of its own day: 71,712,000 ms of 24 hours, but 68,724,000 ms of the 23 hours
    // of Mar 10.
    QCOMPARE(model.bars[0].end - model.bars[0].start, qint64(0.83 * 24 * 3600 * 1000));
    QCOMPARE(model.bars[1].end - model.bars[1].start, qint64(0.83 * 23 * 3600 * 1000));
    QCOMPARE(model.bars[0].commits, 1);
    QCOMPARE(model.bars[1].commits, 2);
  }

  void hoverTextsCountTheDay() {
    const Report report = onDays({{2024, 6, 10}, {2024, 6, 10}});
    const Index index(report);
    // Late in the day, in the gap after its bar, still counts for that day.
    QCOMPARE(commitsOn(index, noon(2024, 6, 10).addSecs(11 * 3600).toMSecsSinceEpoch()),
             QString("Jun 10, 2024 · 2 commits"));
    QCOMPARE(commitsOn(index, startOf(2024, 6, 11)), QString("Jun 11, 2024 · 0 commits"));
  }

  // From one to three commits the expected values rise by 0.17 each, 0.52 to 0.86. A fourth would
  // reach 1.03 and is held at 1.0, as is any larger count here.
  void heatOpacity_data() {
    QTest::addColumn<qint64>("commits");
    QTest::addColumn<double>("opacity");
    QTest::newRow("none") << qint64(0) << 0.13;
    QTest::newRow("one") << qint64(1) << 0.52;
    QTest::newRow("three") << qint64(3) << 0.86;
    QTest::newRow("four") << qint64(4) << 1.0;
    QTest::newRow("many") << qint64(40) << 1.0;
  }
  void heatOpacity() {
    QFETCH(qint64, commits);
    QFETCH(double, opacity);
    QVERIFY(qAbs(heat::opacity(commits) - opacity) < 1e-9);
  }

  // The map has 52 columns of 7 rows, numbered down each column: cell = column × 7 + row. At width
  // 520 a column takes 10 pixels and a row 11, gaps included. Points outside go to the nearest
  // cell: x = 520 would be column 52, is held at 51, and gives 357.
  void heatPointer_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("cell");
    QTest::newRow("top left") << QPointF(0, 0) << 520.0 << 0;
    QTest::newRow("gap to the right counts left") << QPointF(9.5, 0) << 520.0 << 0;
    QTest::newRow("next column") << QPointF(10, 0) << 520.0 << 7;
    QTest::newRow("gap below counts above") << QPointF(0, 10.9) << 520.0 << 0;
    QTest::newRow("next row") << QPointF(0, 11) << 520.0 << 1;
    QTest::newRow("right edge") << QPointF(520, 3) << 520.0 << 357;
    QTest::newRow("bottom row") << QPointF(3, 76) << 520.0 << 6;
    // Far beyond the range of int, so the position has to be limited before it is converted. The
    // result is the last cell, 51 × 7 + 6.
    QTest::newRow("below and beyond") << QPointF(1e12, 1e12) << 520.0 << 363;
    QTest::newRow("left of the canvas") << QPointF(-15, 30) << 520.0 << 2;
    QTest::newRow("above the canvas") << QPointF(25, -15) << 520.0 << 14;
    QTest::newRow("up and left") << QPointF(-1, -1) << 520.0 << 0;
    // A width of 0 must not divide by zero. The expected column 26 is 0.5 × 52, as for a width of
    // 1.
    QTest::newRow("no width yet") << QPointF(0.5, 0) << 0.0 << 26 * 7;
    // NaN fails ordinary comparisons, so limiting a value does not by itself give a usable cell;
    // the expected answer is the first one.
    QTest::newRow("not a number") << QPointF(qQNaN(), qQNaN()) << 520.0 << 0;
  }
  void heatPointer() {
    QFETCH(QPointF, point);
    QFETCH(double, width);
    QTEST(heat::cellAt(point, width), "cell");
  }

  void heatCells() {
    QCOMPARE(heat::cell(0, 520), QRectF(0, 0, 8, 9));
    // Cell 8 is column 1, row 1. A cell is 8 by 9 pixels in a pitch of 10 by 11, which leaves gaps
    // of 2.
    QCOMPARE(heat::cell(8, 520), QRectF(10, 11, 8, 9));
    QCOMPARE(heat::cell(363, 520), QRectF(510, 66, 8, 9));
    const QDateTime now = noon(2024, 6, 15);
    QCOMPARE(heat::dayOf(363, now), startOf(2024, 6, 15));
    // Counts back in calendar days, since 363 × 24 hours would miss midnight wherever the clock
    // changes leave an odd hour.
    QCOMPARE(heat::dayOf(0, now), QDate(2024, 6, 15).addDays(-363).startOfDay().toMSecsSinceEpoch());

    const QDate today(2024, 6, 15);
    // Cell 0 is 363 days ago, so the commit 364 days back falls off the map: four commits, but a
    // sum of 3.
    const Report report = onDays({today.addDays(-364), today.addDays(-363), today, today});
    const OverviewModel model(Index(report), report, QDateTime(), now);
    QCOMPARE(model.heat.size(), 364);
    QCOMPARE(model.heat.first(), 1);
    QCOMPARE(model.heat.last(), 2);
    QCOMPARE(std::accumulate(model.heat.begin(), model.heat.end(), qint64(0)), 3);
  }

  void metricsLanguagesAndLists() {
    Report report = onDays({{2024, 6, 1}, {2024, 6, 2}, {2024, 6, 3}, {2024, 6, 4}, {2024, 6, 5},
                            {2024, 6, 6}, {2024, 6, 7}});
    // Gives each commit a file of its own, so all files tie at one change. Commits[0] is the
    // newest, c6, and f0.txt leads the list.
    for (int n = 0; n < 7; ++n) report.Commits[n].Changes = {change(QStringLiteral("f%1.txt").arg(n))};
    report.Commits[0].Author = "bob <b@example.com>";
    // Of the lines, 1,200 + 400 are given, the -1 of c.py adds nothing, and the five files without
    // a count add 1 each: 1,605.
    report.Files = {file("a.go", 1200), file("b.go", 400), file("c.py", -1), file("d.swift"), file("e.md"),
                    file("f.ts"), file("g.c"), file("h")};
    const OverviewModel model(Index(report), report, QDateTime(), noon(2024, 6, 15));
    QStringList metrics;
    for (const Metric& metric : model.metrics) metrics << metric.label + "=" + metric.value;
    QCOMPARE(metrics, QStringList({"Commits=7", "Tracked files=8", "Physical lines=1,605", "Contributors=2"}));
    QCOMPARE(model.since, QString("Since Jun 1, 2024"));
    QCOMPARE(model.last, QString("Last commit Jun 7, 2024"));
    QCOMPARE(model.languages.size(), 6);
    QCOMPARE(model.languages[0].name, QString("Go"));
    // Shares count files, not lines: two of eight are Go, hence 25.0%, and a single file is 12.5%.
    QCOMPARE(model.languages[0].share, QString("25.0%"));
    QCOMPARE(model.languages[0].color, palette()[0]);
    QCOMPARE(model.languages[5].share, QString("12.5%"));
    QCOMPARE(model.languages[5].color, palette()[5]);
    QCOMPARE(model.mostChanged.size(), 6);
    QCOMPARE(model.mostChanged[0].path, QString("f0.txt"));
    QCOMPARE(model.mostChanged[0].count, QString("1"));
    // Seven commits but six entries: the list runs from c6 to c1 and leaves out c0.
    QCOMPARE(model.recent.size(), 6);
    QCOMPARE(model.recent[0].hash, QString("c6"));
    QCOMPARE(model.recent[5].message, QString("message c1"));
  }

  // Three commits of +1 line each end at 3 lines. A period starting on the last day keeps one
  // point, and its range of 2 to 4 lies one line either side of 3, so the total still includes the
  // commits before the period.
  void growthFollowsThePeriod() {
    const Report report = onDays({{2024, 6, 1}, {2024, 6, 2}, {2024, 6, 3}});
    const Index index(report);
    const OverviewModel all(index, report, QDateTime(), noon(2024, 6, 15));
    QCOMPARE(all.growth.size(), 3);
    QCOMPARE(all.growth.last().lines, 3);
    const OverviewModel one(index, report, QDate(2024, 6, 3).startOfDay(), noon(2024, 6, 15));
    QCOMPARE(one.growth.size(), 1);
    QCOMPARE(one.growth[0].day, startOf(2024, 6, 3));
    QCOMPARE(one.growthRange.lower, 2.0);
    QCOMPARE(one.growthRange.upper, 4.0);
  }

  void emptyHistory() {
    Report report;
    const OverviewModel model(Index(report), report, QDateTime(), noon(2024, 6, 15));
    QCOMPARE(model.metrics[0].value, QString("0"));
    QCOMPARE(model.metrics[3].value, QString("0"));
    QCOMPARE(model.since, QString("Since \u2014"));
    QCOMPARE(model.last, QString("Last commit \u2014"));
    QVERIFY(model.languages.isEmpty() && model.bars.isEmpty() && model.growth.isEmpty());
    QVERIFY(model.mostChanged.isEmpty() && model.recent.isEmpty());
    // Without points the range is still 0 to 1, so a chart never has to scale by zero.
    QCOMPARE(model.growthRange.lower, 0.0);
    QCOMPARE(model.growthRange.upper, 1.0);
    QCOMPARE(model.heat, QList<qint64>(364, 0));
  }

  void sharesOfNoFilesDivideByOne() {
    Report report = onDays({{2024, 6, 1}});
    const Index index(report);
    // A copy, because the report has no files and its index would list no language. One Go file is
    // put in by hand, so the share is 1 divided by at least 1, or 100.0%.
    Index withLanguage = index;
    withLanguage.languages = {{"Go", 1}};
    const OverviewModel model(withLanguage, report, QDateTime(), noon(2024, 6, 15));
    QCOMPARE(model.metrics[1].value, QString("0"));
    QCOMPARE(model.languages[0].share, QString("100.0%"));
  }
};

// No application object is created; the model and its helpers need none.
QTEST_APPLESS_MAIN(OverviewModelTest)
#include "overview_model_test.moc"
