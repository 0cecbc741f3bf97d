// The architecture insights page over the demo repository: its tiles and
// kinds, the buttons of its findings, the evidence sheet, a period change
// that reuses the import graph, and a failing graph request.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include "architecture/architecture_insights.h"
#include "architecture/findings_delegate.h"
#include "code/history_list.h"
#include "core/presentation.h"
#include "core/runner.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/unavailable_view.h"
#include "page_support.h"
#include "support/demo_store.h"
#include "support/pinned.h"
#include "support/shown_texts.h"

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

// The number of findings per kind, in the order of Findings::rows, so that one comparison covers
// the whole result.
QList<qsizetype> counts(const Findings& found) {
  QList<qsizetype> sizes;
  for (const QList<Finding>& row : found.rows) sizes.append(row.size());
  return sizes;
}

}  // namespace

// The slots share one demo Store, and the page both reads it (period, cached graph) and writes it
// (path, current page) when a finding's button is used. init therefore puts period and page back
// before each run. Analysis is asynchronous, so a slot waits with settle() before it reads
// result().
class InsightsTest : public QObject {
  Q_OBJECT

  Store s_;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }
  void init() {
    // The period slot narrows this to 7 days. With 0 the page finds the same counts as the
    // findings test does from the distant past.
    s_.setDays(0);
    s_.setPage(PageId::ArchitectureInsights);
  }

  void analysesThenShowsTiles() {
    ArchitectureInsights page(s_, *s_.report());
    page.resize(1000, 700);
    page.show();
    // Checked straight after show(), before the test waits for anything, so the page is still
    // analyzing and its progress text can be seen.
    QVERIFY(!page.isSettled());
    QVERIFY(shownTexts(&page).contains(QStringLiteral("Analyzing architecture…")));
    QVERIFY(settle(page));
    QVERIFY(page.result());
    QCOMPARE(counts(*page.result()), QList<qsizetype>({1, 0, 16, 1, 7, 1}));
    QCOMPARE(page.kind(), 0);
    QVERIFY(shownTexts(&page).contains(ArchitectureInsights::hints()[0]));
    QVERIFY(!shownTexts(&page).contains(QStringLiteral("Analyzing architecture…")));
    QCOMPARE(page.list()->model()->rowCount(), 1);
    // The demo history stays within the pair budget, so the notice about clipped history must be
    // absent.
    QVERIFY(!shownTexts(&page).contains(QStringLiteral("Showing recent history up to 200,000 pair observations.")));
  }

  void kinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("period");
    // True for the kinds computed from commits. Large files and cycles describe the present files
    // and graph, so the page must not claim that the selected period applies to them.
    QTest::addColumn<int>("rows");
    QTest::newRow("hidden coupling") << 0 << true << 1;
    // The one kind without findings in the demo; it is the row that checks the message shown in
    // place of the list.
    QTest::newRow("large files") << 1 << false << 0;
    QTest::newRow("churn") << 2 << true << 16;
    QTest::newRow("ownership") << 3 << true << 1;
    QTest::newRow("growth") << 4 << true << 7;
    QTest::newRow("cycles") << 5 << false << 1;
  }
  void kinds() {
    QFETCH(int, kind);
    QFETCH(bool, period);
    QFETCH(int, rows);
    ArchitectureInsights page(s_, *s_.report());
    page.resize(1000, 700);
    page.show();
    QVERIFY(settle(page));
    // Tiles are looked up by object name, "tile" followed by the kind's number, so the names and
    // the order of the kinds have to stay in step.
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("tile%1").arg(kind)), Qt::LeftButton);
    QCOMPARE(page.kind(), kind);
    QVERIFY(shownTexts(&page).contains(ArchitectureInsights::hints()[kind]));
    QCOMPARE(shownTexts(&page).contains(QStringLiteral("Selected period · excludes merges")), period);
    QCOMPARE(page.list()->model()->rowCount(), rows);
    QCOMPARE(page.list()->isVisibleTo(&page), rows > 0);
    const auto* empty = page.findChild<UnavailableView*>();
    QCOMPARE(empty->isVisibleTo(&page), rows == 0);
    // The title is compared for every kind, including those where the view is hidden, so it must
    // be set regardless of the row count.
    QCOMPARE(empty->title(), QStringLiteral("No matches"));
  }

  void buttons_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("page");  // after the last navigation button
    QTest::newRow("hidden coupling") << 0 << QStringList{"Shared commits", "File Timeline", "Dependency Graph"}
                                     << "web/index.ts" << int(PageId::DependencyGraph);
    QTest::newRow("churn") << 2 << QStringList{"File Timeline"} << "Sources/DuzezTests.swift"
                           << int(PageId::FileTimeline);
    // Growth has no buttons, so nothing is clicked: the path stays empty and the page stays the
    // one set by init.
    QTest::newRow("growth") << 4 << QStringList{} << "" << int(PageId::ArchitectureInsights);
    QTest::newRow("cycles") << 5 << QStringList{"Dependency Graph"} << "web/store.ts" << int(PageId::DependencyGraph);
  }
  void buttons() {
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(QString, path);
    QFETCH(int, page);
    ArchitectureInsights insights(s_, *s_.report());
    insights.resize(1000, 700);
    insights.show();
    QVERIFY(settle(insights));
    insights.setKind(kind);
    QVERIFY(QTest::qWaitForWindowExposed(&insights));
    const Finding finding = insights.result()->rows[kind].first();
    // The buttons depend on the kind and the finding; the texts are compared in drawing order,
    // which the click on the last rectangle relies on.
    const QList<FindingButton> buttons = findingButtons(kind, finding);
    QStringList shown;
    for (const FindingButton& button : buttons) shown.append(button.text);
    QCOMPARE(shown, texts);
    // Cleared so that the path compared at the end can only have come from the click.
    s_.setPath(QString());
    // A click on the last button of the first entry, where it is drawn.
    auto* delegate = static_cast<FindingsDelegate*>(insights.list()->itemDelegate());
    const QRect row = insights.list()->visualRect(insights.list()->model()->index(0, 0));
    // The buttons are painted by the delegate and are not widgets, so there is no child to click.
    // buttonRects gives their places for an entry's rectangle, in the coordinates of the viewport,
    // which is why the click is sent there.
    const QList<QRect> rects = delegate->buttonRects(row, finding);
    QCOMPARE(rects.size(), texts.size());
    if (!rects.isEmpty()) QTest::mouseClick(insights.list()->viewport(), Qt::LeftButton, {}, rects.last().center());
    QCOMPARE(s_.path(), path);
    QCOMPARE(s_.page(), qint64(page));
  }

  void evidenceSheetListsTheSharedCommits() {
    QWidget window;
    // The page is a child of `window`, which deletes it, so it is not freed here.
    auto* page = new ArchitectureInsights(s_, *s_.report(), &window);
    window.resize(1000, 700);
    window.show();
    QVERIFY(settle(*page));
    const Finding finding = page->result()->rows[Findings::HiddenCoupling].first();
    QCOMPARE(finding.title, QStringLiteral("web/index.ts → web/state.ts"));
    // The first round closes the sheet with its button, the second with Escape. Opening it twice
    // also shows that a closed sheet can be opened again.
    for (const bool escape : {false, true}) {
      page->act(finding, FindingAction::SharedCommits);
      QDialog* sheet = page->evidenceSheet();
      QVERIFY(sheet);
      QCOMPARE(sheet->size(), QSize(780, 520));
      QVERIFY(QTest::qWaitFor([&] { return sheet->isVisible(); }));
      // The sheet lists the same 19 commits that the finding's detail counts as shared.
      QCOMPARE(page->evidenceList()->model()->rowCount(), 19);
      if (!escape) {
        QVERIFY(shootLightAndDark(*sheet, QStringLiteral("sheet-14-architecture-insights-evidence")));
        QTest::mouseClick(sheet->findChild<QPushButton*>(), Qt::LeftButton);
      } else {
        QTest::keyClick(sheet, Qt::Key_Escape);
      }
      // The page must let go of the sheet once it is closed. This is polled because that may
      // happen only after control has returned to the event loop.
      QVERIFY(QTest::qWaitFor([&] { return page->evidenceSheet() == nullptr; }));
    }
  }

  void aPeriodChangeReusesTheGraph() {
    ArchitectureInsights page(s_, *s_.report());
    page.show();
    QVERIFY(settle(page));
    // A changed copy in the store's cache: only a reused graph shows its second cycle.
    QVERIFY(s_.graphCache);
    const ModuleGraph kept = *s_.graphCache;
    // The added node carries a cycle number of its own. A graph computed anew from the repository
    // would lack it and give one cycle, so a count of two proves that the cached graph was used.
    s_.graphCache->Nodes[QStringLiteral("zz/a.go")] = ModuleNode{{"zz/a.go"}, {}, {}, 9};
    s_.setDays(7);
    // The page may have no result while it analyzes again; -1 stands for that state and keeps the
    // poll going. The result from before the change has one cycle, so it cannot satisfy the
    // comparison.
    QTRY_COMPARE_WITH_TIMEOUT(page.result() ? page.result()->rows[Findings::Cycles].size() : -1, 2, 60000);
    QCOMPARE(page.result()->rows[Findings::LargeFiles].size(), 0);
    // The store is shared, so the altered graph must not stay in it: later slots would count the
    // extra cycle.
    s_.graphCache = kept;
  }

  void aFailingGraphRequestShowsItsText() {
    Store bare;
    const Report elsewhere = unreachableReport();
    ArchitectureInsights page(bare, elsewhere);
    page.show();
    // Settling covers failure too; the missing result and the error text then show how the request
    // ended.
    QVERIFY(settle(page));
    QVERIFY(!page.result());
    QVERIFY(!page.error().isEmpty());
    QVERIFY(shownTexts(&page).contains(page.error()));
    // Without a result there are no figures to show, so the tiles are hidden and only the error
    // remains.
    QVERIFY(!page.findChild<QPushButton*>(QStringLiteral("tile0"))->isVisibleTo(&page));
  }
};

QTEST_MAIN(InsightsTest)
#include "insights_test.moc"
