// The change advisor page on the demo repository: the four states, the
// suggestions for an edited web/index.ts, the review menu's states and
// "Show hidden", the minimum, the evidence sheet and the header's controls.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include "analysis/advisor_page.h"
#include "analysis/evidence_sheet.h"
#include "code/history_list.h"
#include "core/date_style.h"
#include "core/settings.h"
#include "kit/unavailable_view.h"
#include "support/demo_store.h"
#include "support/git_repo.h"
#include "support/pinned.h"
#include "support/shown_texts.h"

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

// Joins each card's id and confidence, as in "web/state.ts 100.0%", so one comparison checks the
// order, the paths and the numbers.
QStringList cards(const Advisor& page) {
  QStringList rows;
  const SuggestionsModel& model = *page.model();
  for (int i = 0; i < model.rowCount(); ++i) {
    const QModelIndex row = model.index(i);
    rows.append(row.data(SuggestionsModel::IdRole).toString() + u' ' +
                row.data(SuggestionsModel::ConfidenceRole).toString());
  }
  return rows;
}

QString stateTitle(const Advisor& page) {
  // Visibility is asked relative to the page, so a view counts when nothing between it and the
  // page hides it. The first such view gives the title; none gives an empty text.
  for (const UnavailableView* view : page.findChildren<UnavailableView*>())
    if (view->isVisibleTo(&page)) return view->title();
  return {};
}

}  // namespace

// The slots share one store and run in the order they are declared. The edit made by edited()
// stays in the working tree until cleanupTestCase(), and review(), minimum() and controls() build
// on it, so moving a slot or leaving a changed setting behind affects the later ones.
class AdvisorTest : public QObject {
  Q_OBJECT

  Store s_;
  QString indexFile_;

  // One pass of the watch loop, waited for.
  bool scan() {
    // The end of a scan is recognised by a new date, so the old one must be read before the pass
    // starts. After 60 seconds without a change the result is false.
    const QDateTime before = s_.scanDate();
    s_.monitor(false, false);
    const bool done = QTest::qWaitFor([&] { return s_.scanDate().isValid() && s_.scanDate() != before; }, 60000);
    QCoreApplication::processEvents();  // the page hears the store
    return done;
  }

 private slots:
  void initTestCase() {
    QVERIFY(loadDemo(s_));
    indexFile_ = s_.report()->Root + QStringLiteral("/web/index.ts");
    s_.setPage(PageId::ChangeAdvisor);  // each scan renews the time
  }

  // Throws away the line edited() appended, leaving the demo repository's file as committed.
  void cleanupTestCase() { git(s_.report()->Root, {"checkout", "--", "web/index.ts"}); }

  void states() {
    Advisor page(s_, *s_.report());
    page.show();
    // Checked before scan() is called, while the page has no result to show yet.
    QVERIFY(shownTexts(&page).contains(QStringLiteral("Reading working tree…")));
    QVERIFY(scan());
    QCOMPARE(stateTitle(page), QStringLiteral("Working tree is clean"));
    QVERIFY(shownTexts(&page).contains(QStringLiteral("Edit a file to see related paths.")));

    // The failure is set on the store directly, with no scan behind it; the page shows it once the
    // events have been processed.
    s_.setScanFailure(QStringLiteral("fatal: not a git repository"));
    QCoreApplication::processEvents();
    QCOMPARE(stateTitle(page), QStringLiteral("Scan unavailable"));
    QVERIFY(shownTexts(&page).contains(QStringLiteral("fatal: not a git repository")));
    // The header stays, with the earlier scan's time.
    QVERIFY(shownTexts(&page).contains(formatDate(s_.scanDate().toSecsSinceEpoch(), skeleton::time)));
    QVERIFY(childWithText<QPushButton>(&page, QStringLiteral("Rescan")));
    // Cleared because the following slots use the same store.
    s_.setScanFailure(QString());
  }

  void edited() {
    QFile file(indexFile_);
    QVERIFY(file.open(QIODevice::Append));
    file.write("// edited\n");
    // Closing flushes the line to disk, where git has to see it during the scan.
    file.close();
    Advisor page(s_, *s_.report());
    page.show();
    QVERIFY(scan());
    QCOMPARE(s_.dirty().size(), 1);
    auto* picker = page.findChild<QComboBox*>();
    QCOMPARE(picker->itemText(0), QStringLiteral("All changed paths (1)"));
    // The entry shows git's whole status row, while its data holds the bare path without the
    // status letters.
    QCOMPARE(picker->itemText(1), s_.dirty().first());
    QCOMPARE(picker->itemData(1).toString(), QStringLiteral("web/index.ts"));
    QVERIFY(shownTexts(&page).contains(QStringLiteral("3 files")));
    // The index file has 19 commits: 19 of 19 gives 100.0%, and 7 of 19 gives 36.8%.
    QCOMPARE(cards(page), (QStringList{"web/state.ts 100.0%", "Sources/Duzez.swift 36.8%",
                                       "Sources/DuzezTests.swift 36.8%"}));
    QCOMPARE(page.model()->index(0).data(SuggestionsModel::EvidenceRole).toString(),
             QStringLiteral("Changed together in 19 of 19 commits touching web/index.ts"));
    // With nothing dismissed there is nothing to reveal, so the box stays hidden.
    QVERIFY(!childWithText<QCheckBox>(&page, QStringLiteral("Show hidden"))->isVisibleTo(&page));

    // The evidence sheet lists the 19 commits; Escape closes it.
    page.setEvidence(page.model()->rowAt(0));
    EvidenceSheet* sheet = page.sheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->size(), QSize(780, 520));
    QCOMPARE(sheet->history()->list()->model()->rowCount(), 19);
    QVERIFY(shownTexts(sheet).contains(QStringLiteral("web/index.ts → web/state.ts")));
    QTest::keyClick(sheet, Qt::Key_Escape);
    // Closing the sheet must also clear the page's evidence, not just the window.
    QVERIFY(!page.evidence());
    QVERIFY(!page.sheet());
  }

  void review() {
    Advisor page(s_, *s_.report());
    page.show();
    // No scan is needed here: the store still holds the changed path found in edited(), and with
    // it the three suggestions.
    QCOMPARE(page.model()->rowCount(), 3);
    const QString duzez = QStringLiteral("Sources/Duzez.swift");
    page.review(duzez, QStringLiteral("Ignored"));
    QCoreApplication::processEvents();
    QVERIFY(shownTexts(&page).contains(QStringLiteral("2 files")));
    auto* hidden = childWithText<QCheckBox>(&page, QStringLiteral("Show hidden"));
    QVERIFY(hidden->isVisibleTo(&page));
    hidden->click();
    // With the box ticked the ignored card returns to its old place at index 1, which the state
    // checks below rely on.
    QCOMPARE(cards(page).size(), 3);
    QCOMPARE(page.model()->index(1).data(SuggestionsModel::StateRole).toString(), QStringLiteral("Ignored"));
    page.review(duzez, QStringLiteral("Reviewed"));
    QCoreApplication::processEvents();
    QCOMPARE(page.model()->index(1).data(SuggestionsModel::StateRole).toString(), QStringLiteral("Reviewed"));
    // An empty state takes the review back, and the card is pending again.
    page.review(duzez, QString());
    page.review(duzez, QString());  // restoring a pending one changes nothing
    QCoreApplication::processEvents();
    QCOMPARE(page.model()->index(1).data(SuggestionsModel::StateRole).toString(), QStringLiteral("Review"));
    // The last dismissal is gone, so the box disappears even though it was ticked.
    QVERIFY(!hidden->isVisibleTo(&page));
  }

  void minimum() {
    Advisor page(s_, *s_.report());
    page.show();
    auto* stepper = page.findChild<QSpinBox*>();
    QCOMPARE(stepper->value(), 3);
    // Raising the minimum to 8 drops the two suggestions with 7 shared commits and keeps the one
    // with 19.
    stepper->setValue(8);
    QCOMPARE(s_.advisorMinimum(), 8);
    QVERIFY(scan());
    QVERIFY(shownTexts(&page).contains(QStringLiteral("1 files")));
    QCOMPARE(cards(page), QStringList{"web/state.ts 100.0%"});
    // The stepper holds its value between 1 and 100: 0 becomes 1, and 500 becomes 100.
    stepper->setValue(0);
    QCOMPARE(stepper->value(), 1);
    stepper->setValue(500);
    QCOMPARE(stepper->value(), 100);
    // Puts back the starting minimum and scans again, so that controls() finds the usual cards.
    s_.setAdvisorMinimum(3);
    QVERIFY(scan());
  }

  void controls() {
    Advisor page(s_, *s_.report());
    page.resize(900, 700);
    page.show();
    const QUuid before = s_.scanID();
    childWithText<QPushButton>(&page, QStringLiteral("Rescan"))->click();
    // The id has to change during the click itself; the scan's end is not waited for.
    QVERIFY(s_.scanID() != before);

    auto* live = childWithText<QCheckBox>(&page, QStringLiteral("Auto · 5s"));
    QVERIFY(live->isChecked());
    live->click();
    QVERIFY(!Settings::shared().flag(QStringLiteral("liveAdvisor")));
    // Changed from outside the page this time: the box must follow the setting as well as write
    // it.
    Settings::shared().set(QStringLiteral("liveAdvisor"), true);
    QVERIFY(live->isChecked());

    auto* picker = page.findChild<QComboBox*>();
    picker->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which a user's choice would, so the test
    // emits it itself.
    picker->activated(1);
    QCOMPARE(s_.advisorSource(), QStringLiteral("web/index.ts"));
    // An empty source selects all changed paths again.
    s_.setAdvisorSource(QString());

    // A card's path and its "Timeline" both show the inspector.
    s_.setInspector(false);
    QListView* list = page.list();
    const QRect card = list->visualRect(page.model()->index(0));
    // Item views take mouse events on their viewport, and the card's rectangle is in the same
    // coordinates. The point 20 pixels in from its corner lies on the path.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.topLeft() + QPoint(20, 20));
    QCOMPARE(s_.path(), QStringLiteral("web/state.ts"));
    QVERIFY(s_.inspector());
    // Closed again, so that the check below proves the timeline call opened it.
    s_.setInspector(false);
    page.timeline(QStringLiteral("web/state.ts"));
    QCOMPARE(s_.page(), pageIndex(PageId::FileTimeline));
    QVERIFY(s_.inspector());
    s_.setPage(PageId::ChangeAdvisor);
  }
};

// The page is made of widgets, so this main creates a full QApplication.
QTEST_MAIN(AdvisorTest)
#include "advisor_test.moc"
