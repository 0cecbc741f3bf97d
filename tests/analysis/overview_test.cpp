// The dashboard over the demo repository: its figures, the two row actions,
// the heat map's pointer (also dragged beyond the canvas), the activity
// chart's hover text and its return to the window start on a period change.

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>

#include "analysis/activity_chart.h"
#include "analysis/heat_map.h"
#include "analysis/overview.h"
#include "analysis/overview_model.h"
#include "core/date_style.h"
#include "core/store.h"
#include "support/demo_store.h"
#include "support/git_repo.h"
#include "support/pinned.h"

namespace {

// Runs the dashboard and its data model over a demo repository and compares what they show with
// fixed figures, mostly as formatted text. initTestCase fills a store that the later slots share,
// except the last, which loads a repository of its own; each slot builds a fresh page. Pointer
// input goes as made-up events straight to the heat map and the chart, and the outcome is read
// from the page's state and its named labels. Slots that change the store's title or period set
// them back before they end.
const Pinned pinned("Europe/Berlin", "en_US.UTF-8");

constexpr int timeout = 60000;

// sendEvent delivers before it returns, so a caller can read the outcome on its next line. The
// point may lie outside the widget, which a drag needs. The buttons are those held down; the
// event's own button stays NoButton, as for a move.
void move(QWidget* widget, QPointF at, Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// A missing label gives the same empty string as a blank one, so only a comparison with non-empty
// text also proves that the label exists.
QString labelText(const QWidget* page, const char* name) {
  const auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

}  // namespace

class OverviewTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  void initTestCase() {
    // Must come before the load, so that standard paths lead to Qt's test locations and not to the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(loadDemo(s, timeout));
    // Later slots dereference the index unchecked; if this fails, Qt Test does not run them.
    QVERIFY(s.index() && s.error().isEmpty());
  }

  void demoFigures() {
    const Report& r = *s.report();
    const OverviewModel model(*s.index(), r, s.cutoff());
    QStringList metrics;
    for (const Metric& metric : model.metrics) metrics << metric.label + " " + metric.value;
    QCOMPARE(metrics, QStringList({"Commits 140", "Tracked files 17", "Physical lines 1,543", "Contributors 3"}));
    QStringList languages;
    for (const LanguageRow& row : model.languages) languages << row.name + " " + row.share;
    // The shares fit counts out of the 17 tracked files: 4/17 is 23.5%, 3/17 is 17.6%, 2/17 is
    // 11.8% and 1/17 is 5.9%.
    QCOMPARE(languages, QStringList({"TypeScript 23.5%", "Go 17.6%", "Markdown 17.6%", "Python 11.8%",
                                     "Swift 11.8%", "BIN 5.9%"}));
    QStringList changed;
    for (const ChangedFile& file : model.mostChanged) changed << file.path + " " + file.count;
    // Counts fall from row to row, and the four files with 19 changes stand in path order.
    QCOMPARE(changed, QStringList({"Sources/Duzez.swift 59", "Sources/DuzezTests.swift 57", "api/routes.go 19",
                                   "api/server.go 19", "web/index.ts 19", "web/state.ts 19"}));
    QCOMPARE(model.recent.size(), 6);
    QCOMPARE(model.recent.first().message, QString("Update web/index.ts · iteration 140"));
    QCOMPARE(model.recent.last().message, QString("Update README.md · iteration 135"));
    // The sum equals the commit metric above, so no commit falls outside the map's days. The
    // qint64 start value makes the running total 64 bits wide.
    QCOMPARE(std::accumulate(model.heat.begin(), model.heat.end(), qint64(0)), 140);
    QVERIFY(*std::max_element(model.heat.begin(), model.heat.end()) <= 2);
    QCOMPARE(model.growth.last().lines, 1542);

    Overview page(s, r);
    const QString earliest = formatDate(s.index()->earliest->Date, skeleton::abbreviated);
    QCOMPARE(labelText(&page, "since"), "Since " + earliest);
    // The expected date is today's, so the demo's newest commit has to be from the day of the run.
    QCOMPARE(labelText(&page, "lastCommit"),
             "Last commit " + formatDate(QDateTime::currentSecsSinceEpoch(), skeleton::abbreviated));
  }

  void rowsSelectAndOpen() {
    Overview page(s, *s.report());
    const QList<QAbstractButton*> changed = page.findChildren<QAbstractButton*>("mostChanged");
    QCOMPARE(changed.size(), 6);
    // Closed first, so that the check below proves the click opened it.
    s.setInspector(false);
    changed[1]->click();
    QCOMPARE(s.path(), QString("Sources/DuzezTests.swift"));
    QVERIFY(s.inspector());

    const QList<QAbstractButton*> recent = page.findChildren<QAbstractButton*>("recentCommit");
    QCOMPARE(recent.size(), 6);
    recent[0]->click();
    QCOMPARE(s.title(), QString("Update web/index.ts · iteration 140"));
    QVERIFY(s.isPatch());
    // The patch text is waited for here, because the next line reads it.
    QVERIFY(waitForDetail(s));
    QVERIFY2(s.detail().contains("web/index.ts"), qPrintable(s.detail().left(200)));
    s.setTitle(QString());
  }

  void heatPointer() {
    Overview page(s, *s.report());
    page.resize(900, 700);
    page.show();
    HeatMap* heat = page.heatMap();
    QSignalSpy hovered(heat, &HeatMap::hovered);
    // Gives -1 when the page has no hovered day, a value that no expected day equals.
    const auto dayAt = [&](QPointF at, Qt::MouseButtons buttons) {
      move(heat, at, buttons);
      return page.heatDay() ? page.heatDay()->toMSecsSinceEpoch() : qint64(-1);
    };
    // Read only after the page is resized and shown, since the cell positions are worked out from
    // this width.
    const double w = heat->width();
    // Cell 0 is the oldest day and cell 363 is today, as the date in the label check shows.
    QCOMPARE(dayAt(heat::cell(363, w).center(), Qt::NoButton), heat::dayOf(363));
    QCOMPARE(labelText(&page, "heatHover"),
             formatDate(QDateTime::currentSecsSinceEpoch(), skeleton::abbreviated) + " · " +
                 QString::number(s.index()->days.value(dayKey(heat::dayOf(363)))) + " commits");
    // A drag that leaves the canvas to the left and up stays on the first cell.
    QCOMPARE(dayAt({-30, -30}, Qt::LeftButton), heat::dayOf(0));
    QCOMPARE(dayAt({w + 30, 200}, Qt::LeftButton), heat::dayOf(363));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(heat, &leave);
    QVERIFY(!page.heatDay());
    QCOMPARE(labelText(&page, "heatHover"), QString());
    // Three moves that each change the day, plus the leave, make four signals; more are allowed.
    QVERIFY(hovered.size() >= 4);
  }

  void activityHoverAndPeriod() {
    s.setDays(0);
    Overview page(s, *s.report());
    page.resize(900, 700);
    page.show();
    ActivityChart* chart = page.activityChart();
    const ActivityWindow opened = chart->window();
    QCOMPARE(chart->scrolledTo(), opened.start);

    // Over the newest bar: its day and its count.
    const qint64 newest = s.index()->activityDates.last().toMSecsSinceEpoch();
    // Steps one pixel at a time to a point an hour past the newest date, so the pointer is inside
    // the bar and not on its edge. The width bound ends the loop if that time is never reached.
    double x = 0;
    while (chart->timeAt(x) < newest + 3600 * 1000 && x < chart->width()) ++x;
    move(chart, {x, 40});
    QVERIFY(page.hover());
    QCOMPARE(labelText(&page, "activityHover"), commitsOn(*s.index(), newest));
    // Checks the count against the index itself, without relying on commitsOn.
    QVERIFY(labelText(&page, "activityHover").endsWith(
        " · " + QString::number(s.index()->days.last()) + " commits"));

    chart->scrollTo(opened.first);
    QCOMPARE(chart->scrolledTo(), opened.first);
    s.setDays(0);  // the same period again keeps the place
    // There is no condition to wait for when nothing should move, so the event loop is turned
    // twice to let queued reactions run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(chart->scrolledTo(), opened.first);
    s.setDays(7);
    QVERIFY(QTest::qWaitFor([&] { return chart->window().start != opened.start; }, timeout));
    QCOMPARE(chart->scrolledTo(), chart->window().start);
    // Seven days are 604,800,000 ms.
    QCOMPARE(chart->window().visible, 7 * 86400LL * 1000);
    s.setDays(0);
  }

  // A language named after a file's own extension is data: shown as it is,
  // never read as markup.
  void languageNamesArePlainText() {
    // Declared before the store and the page, so the directory is removed only after both are
    // destroyed.
    QTemporaryDir dir;
    const QString repo = dir.path() + QStringLiteral("/repo");
    QVERIFY(makeOneCommit(repo, QStringLiteral("x.<i>y"), QStringLiteral("First")));
    Store own;
    QVERIFY(loadRepo(own, repo, timeout));
    Overview page(own, *own.report());
    // The extension "<i>y" in upper case, with its brackets kept.
    const QString name = QStringLiteral("<I>Y");
    QLabel* shown = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>())
      if (label->text() == name) shown = label;
    QVERIFY(shown);
    // Read as markup, the label would be as wide as a slanted "Y".
    QVERIFY(shown->sizeHint().width() >= shown->fontMetrics().horizontalAdvance(name));
  }
};

QTEST_MAIN(OverviewTest)
#include "overview_test.moc"
