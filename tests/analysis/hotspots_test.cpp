// The hotspot page over the demo repository: the default ranking at once,
// sorting by a header click, the filters, the spinner until exactly the
// current options' result arrives, an empty ranking, an equal period that
// starts nothing, and a row click.

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "analysis/hotspots_delegate.h"
#include "analysis/hotspots_model.h"
#include "analysis/hotspots_page.h"
#include "core/store.h"
#include "support/demo_store.h"
#include "support/pinned.h"

namespace {

// Built during static initialization, ahead of the test run. The expected texts below use the
// comma grouping of en_US, as in "4,698", so another locale here would call for other literals.
const Pinned pinned("UTC", "en_US.UTF-8");

// In milliseconds. It is only an upper bound: a wait ends as soon as its signal arrives.
constexpr int timeout = 60000;

// Puts the path first, then the five counts in the order of the role list, so an expected row must
// follow that order. For "Sources/Duzez.swift", added 4,698 and deleted 4,550 give churn 9,248.
QStringList row(const HotspotsModel& model, int n) {
  const QModelIndex index = model.index(n);
  QStringList texts{index.data().toString()};
  for (const int role : {HotspotsModel::CommitsRole, HotspotsModel::AddedRole, HotspotsModel::DeletedRole,
                         HotspotsModel::ChurnRole, HotspotsModel::PeopleRole})
    texts << index.data(role).toString();
  return texts;
}

// Finds an edit by its placeholder, which must match exactly. Callers use the result without a
// null check, so a renamed placeholder has to be changed here too.
QLineEdit* field(Hotspots& page, const QString& title) {
  for (QLineEdit* edit : page.findChildren<QLineEdit*>())
    if (edit->placeholderText() == title) return edit;
  return nullptr;
}

// Only buttons with the object name "sortColumn" count, and a title that matches none clicks
// nothing. Clicking "Added" twice relies on the button keeping its text after the first click.
void clickColumn(Hotspots& page, const QString& title) {
  for (QAbstractButton* button : page.findChildren<QAbstractButton*>("sortColumn"))
    if (button->text() == title) button->click();
}

// Asks the page first, because a page that has already settled may send no further signal and the
// wait would run out. Otherwise the wait spins the event loop, and false means the timeout passed.
bool settle(Hotspots& page) {
  QSignalSpy settled(&page, &Page::settled);
  return page.isSettled() || settled.wait(timeout);
}

}  // namespace

// One store is loaded once and shared, while each page test builds its own page on it. Tests
// change the page's options or the store, let the event loop deliver the result, then read the
// page's model.
class HotspotsTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  // Test mode redirects the standard paths, so it is set before the store loads. A failure here
  // keeps QtTest from running the other tests.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(loadDemo(s, timeout));
    QVERIFY(s.index() && s.error().isEmpty());
  }

  // Runs before each test and each data row, since anEqualPeriodStartsNothing leaves the shared
  // store at 7 days.
  void init() { s.setDays(0); }

  void defaultRankingAtOnce() {
    Hotspots page(s, *s.report());
    // No events have been processed since the constructor, so the ranking has to be there
    // synchronously.
    QVERIFY(page.isSettled());
    QVERIFY(!page.waiting());
    const HotspotsModel& model = page.model();
    QCOMPARE(model.rowCount(), 19);
    // The default order goes by commits, not churn: 59 commits come before 57, although 9,248
    // changed lines are fewer than 10,006.
    QCOMPARE(row(model, 0), QStringList({"Sources/Duzez.swift", "59", "4,698", "4,550", "9,248", "3"}));
    QCOMPARE(row(model, 1), QStringList({"Sources/DuzezTests.swift", "57", "5,081", "4,925", "10,006", "3"}));
    QCOMPARE(model.index(18).data().toString(), QString("日本語 notes.md"));
    QCOMPARE(model.index(0).data(HotspotsModel::BarRole).toDouble(), 1.0);
  }

  // `first` holds only the leading paths to compare; `rows` checks the length of the whole list.
  // An empty extension and an unchecked box leave those filters at their defaults.
  void sortAndFilter_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("tests");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("added") << QStringList{"Added"} << "" << false << 19
                           << QStringList{"Sources/DuzezTests.swift", "Sources/Duzez.swift"};
    // The second click on the same header reverses its order.
    QTest::newRow("added, fewest first") << QStringList{"Added", "Added"} << "" << false << 19
                                         << QStringList{"archived.txt", "icon.bin"};
    QTest::newRow("extension md") << QStringList{} << "md" << false << 3
                                  << QStringList{"README.md", "docs/Guide.md", "日本語 notes.md"};
    QTest::newRow("exclude tests") << QStringList{} << "" << true << 18 << QStringList{"Sources/Duzez.swift"};
  }
  void sortAndFilter() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, extension);
    QFETCH(bool, tests);
    QFETCH(int, rows);
    QFETCH(QStringList, first);
    Hotspots page(s, *s.report());
    for (const QString& title : clicks) clickColumn(page, title);
    field(page, "Extension")->setText(extension);
    // Takes the first check box among the page's children, so a new one placed ahead of it would
    // be toggled instead.
    page.findChildren<QCheckBox*>().at(0)->setChecked(tests);
    // Checked before the event loop runs again, while no queued result can have arrived.
    QVERIFY(page.waiting());
    QVERIFY(settle(page));
    QVERIFY(!page.waiting());
    const HotspotsModel& model = page.model();
    QCOMPARE(model.rowCount(), rows);
    for (int n = 0; n < first.size(); ++n) QCOMPARE(model.index(n).data().toString(), first[n]);
  }

  void extensionBarsScaleToTheListedPeak() {
    Hotspots page(s, *s.report());
    field(page, "Extension")->setText("md");
    QVERIFY(settle(page));
    // Two of the three listed files share the peak, so both bars are full. The scale comes from
    // the filtered list, not from the full ranking.
    QCOMPARE(page.model().index(0).data(HotspotsModel::BarRole).toDouble(), 1.0);
    QCOMPARE(page.model().index(1).data(HotspotsModel::BarRole).toDouble(), 1.0);
    QVERIFY(page.model().index(2).data(HotspotsModel::BarRole).toDouble() < 1.0);
  }

  void onlyTheLatestOptionsShow() {
    Hotspots page(s, *s.report());
    QLineEdit* name = field(page, "Find file");
    // The four texts are set without returning to the event loop, so all but "swift" are outdated
    // before a queued result can be delivered.
    for (const char* text : {"s", "sw", "swi", "swift"}) name->setText(text);
    QVERIFY(page.waiting());
    QVERIFY(settle(page));
    QCOMPARE(page.model().rowCount(), 2);
    // Evaluates the page's own options directly, as a reference for what the page shows.
    const std::optional<HotspotResult> expected = page.options().evaluate(*s.index(), s.report()->Commits);
    QCOMPARE(page.model().listing().paths, expected->paths);

    // Back to the defaults: the full ranking at once.
    name->clear();
    // There is no settle() here on purpose: the default ranking must be back without an event
    // being processed.
    QVERIFY(page.isSettled());
    QVERIFY(!page.waiting());
    QCOMPARE(page.model().rowCount(), 19);
  }

  void emptyRankingShowsAnEmptyList() {
    Hotspots page(s, *s.report());
    field(page, "Directory prefix")->setText("nowhere/");
    QVERIFY(settle(page));
    QVERIFY(!page.waiting());
    QCOMPARE(page.model().rowCount(), 0);
    // The page is never shown, so isVisible() would be false in any case; isVisibleTo() asks
    // whether the list itself is hidden.
    QVERIFY(page.list()->isVisibleTo(&page));
  }

  void anEqualPeriodStartsNothing() {
    Hotspots page(s, *s.report());
    field(page, "Extension")->setText("md");
    QVERIFY(settle(page));
    // Created after the first result has settled, so that a count of 0 speaks only of what
    // follows.
    QSignalSpy settled(&page, &Page::settled);
    s.setDays(0);
    // Gives queued work two chances to run; without this, a wrongly started evaluation could go
    // unnoticed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(settled.size(), 0);
    QVERIFY(page.isSettled());
    QVERIFY(!page.waiting());

    // Another period evaluates again, for the period's commits only.
    s.setDays(7);
    QVERIFY(settled.wait(timeout));
    QCOMPARE(page.options().cutoff, s.cutoff());
    QVERIFY(page.model().rowCount() < 3);
  }

  // Counts too wide for their column are shortened inside it, not cut off at
  // both edges: each column's outermost pixels show only the row's background.
  void wideCountsKeepToTheirColumns() {
    Stats huge;
    // Beyond a signed 32-bit integer, whose largest value is 2,147,483,647, and much wider in
    // print than the demo's counts.
    huge.add = 4'000'000'000;
    huge.del = 3'000'000'000;
    HotspotsModel model;
    model.setListing({{QStringLiteral("a")}, {{QStringLiteral("a"), huge}}, 1});
    QListView list;
    list.setModel(&model);
    list.setItemDelegate(new HotspotsDelegate(&list));
    // Without a frame or a vertical scroll bar, the row can use the full width of the list.
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(900, 80);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The row's coordinates index this image directly, which holds at a device pixel ratio of 1.
    const QImage shot = list.viewport()->grab().toImage();
    const QRect row = list.visualRect(model.index(0));
    // Adds one spacing per column, which is one more than lies between them; the start of x gives
    // it back, so the last column ends at the row's right edge. With widths 50 and 60, spacing 10
    // and a row of 900, trailing is 130 and x starts at 780; the columns cover 780 to 829 and 840
    // to 899.
    int trailing = 0;
    for (const HotspotColumn& column : hotspotColumns) trailing += column.width + hotspotSpacing;
    int x = row.width() - trailing + hotspotSpacing;
    for (const HotspotColumn& column : hotspotColumns) {
      // Each edge pixel is compared with the top pixel of the same column, so the row's background
      // must not vary from top to bottom there.
      for (const int edge : {x, x + column.width - 1})
        for (int y = row.top(); y <= row.bottom(); ++y)
          QVERIFY2(shot.pixel(edge, y) == shot.pixel(edge, row.top()),
                   qPrintable(QStringLiteral("%1 cut at %2, %3").arg(QString::fromUtf8(column.title)).arg(edge).arg(y)));
      x += column.width + hotspotSpacing;
    }
  }

  void rowClickSelects() {
    Hotspots page(s, *s.report());
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Closed first, so that the final check proves the click opened it.
    s.setInspector(false);
    QListView* list = page.list();
    const QRect second = list->visualRect(page.model().index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(s.path(), QString("Sources/DuzezTests.swift"));
    QVERIFY(s.inspector());
  }
};

QTEST_MAIN(HotspotsTest)
#include "hotspots_test.moc"
