// The blame page over the demo repository: the file it starts on, lines and
// their detail, the moves through the trail, engine failures, the filter;
// and the pure rules behind them as tables.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "code/blame_explorer.h"
#include "core/presentation.h"
#include "support/demo_store.h"

namespace {

// Sets just the four fields the filter and detail rules are tested with; the others keep their
// defaults.
Attribution line(qint64 number, const QString& author, const QString& code, const QString& hash) {
  Attribution a;
  a.Line = number;
  a.Author = author;
  a.Code = code;
  a.Hash = hash;
  return a;
}

// The commit of the demo whose message ends with `suffix`.
QString commitNamed(const Report& r, const QString& suffix) {
  // Takes the first match in report order and gives an empty string when no message ends this way.
  for (const Commit& c : r.Commits)
    if (c.Message.endsWith(suffix)) return c.Hash;
  return {};
}

// Runs the event loop until the page is idle, or gives false after 30 seconds. An idle page passes
// at once, so a caller must know that its request has already started.
bool settle(BlameExplorer& page) {
  return QTest::qWaitFor([&] { return !page.busy(); }, 30000);
}

}  // namespace

class BlameExplorerTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s)); }
  // A page writes the file it opens into the shared store, so both selections are cleared before
  // each test and each data row.
  void init() {
    s.setPath(QString());
    s.blameRevision.clear();
  }

  void filterMatchesCodeAndAuthorsInAnyCaseAndIdsByTheirStart_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("everything") << QString() << QList<qint64>{1, 2, 3};
    QTest::newRow("code, other case") << u"RETURN"_qs << QList<qint64>{1};
    QTest::newRow("author, other case") << u"tomas"_qs << QList<qint64>{2};
    QTest::newRow("id prefix") << u"ab12"_qs << QList<qint64>{3};
    QTest::newRow("id prefix upper-cased") << u"AB12"_qs << QList<qint64>{};
    QTest::newRow("id inside") << u"12cd"_qs << QList<qint64>{};
    QTest::newRow("nothing") << u"zzz"_qs << QList<qint64>{};
  }
  void filterMatchesCodeAndAuthorsInAnyCaseAndIdsByTheirStart() {
    QFETCH(QString, query);
    QFETCH(QList<qint64>, shown);
    const QList<Attribution> lines{line(1, u"Ada"_qs, u"return 0;"_qs, u"ff00"_qs),
                                   line(2, u"Tomas Okafor"_qs, u"x = 1"_qs, u"ee00"_qs),
                                   line(3, u"Ada"_qs, u"y = 2"_qs, u"ab12cd"_qs)};
    QList<qint64> numbers;
    for (const Attribution& a : shownLines(lines, query)) numbers << a.Line;
    QCOMPARE(numbers, shown);
  }

  void detailFallsBackToTheFirstShownLine() {
    const QList<Attribution> shown{line(4, {}, {}, {}), line(9, {}, {}, {})};
    QCOMPARE(detailRow(shown, 9), std::optional<qsizetype>(1));
    QCOMPARE(detailRow(shown, 5), std::optional<qsizetype>(0));
    QCOMPARE(detailRow(shown, std::nullopt), std::optional<qsizetype>(0));
    QCOMPARE(detailRow({}, 4), std::nullopt);
  }

  void ageTurnsFromOrangeToBlueThenGray_data() {
    QTest::addColumn<qint64>("age");  // seconds
    QTest::addColumn<double>("hue");  // -1 for gray
    QTest::newRow("future") << qint64(-1) << 0.07;
    QTest::newRow("now") << qint64(0) << 0.07;
    // Halfway through the year the hue has moved by 0.29, from 0.07 to 0.36. From a full year on
    // the gray that was passed in is returned, and a date in the future counts as age 0.
    QTest::newRow("half a year") << qint64(365 * 86400 / 2) << 0.07 + 0.29;
    QTest::newRow("a year") << qint64(365 * 86400) << -1.0;
    QTest::newRow("older") << qint64(900 * 86400) << -1.0;
  }
  void ageTurnsFromOrangeToBlueThenGray() {
    QFETCH(qint64, age);
    QFETCH(double, hue);
    const QColor gray(Qt::gray);
    // The line's date comes first and the time it is compared with second, so their difference is
    // the age. With -1 the line is one second newer than that time.
    const QColor colour = ageColor(1'000'000'000, 1'000'000'000 + age, gray);
    if (hue < 0) {
      QCOMPARE(colour, gray);
      return;
    }
    // QColor keeps its components as integers, so the values read back are rounded and need a
    // tolerance.
    QVERIFY(qAbs(colour.hsvHueF() - hue) < 0.002);
    QVERIFY(qAbs(colour.hsvSaturationF() - 0.7) < 0.01);
    QVERIFY(qAbs(colour.valueF() - 0.9) < 0.01);
  }

  void startsOnTheFirstCountedFileBelowTheSelection_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("blamed");
    // A path ending in a slash is a folder and is replaced by the first counted file below it; the
    // empty selection covers the whole repository. A path without the slash is returned as it is,
    // and a folder with no files gives an empty path.
    QTest::newRow("nothing") << QString() << u"README.md"_qs;
    QTest::newRow("a folder") << u"web/"_qs << u"web/index.ts"_qs;
    QTest::newRow("a file stays") << u"icon.bin"_qs << u"icon.bin"_qs;
    QTest::newRow("a folder without files") << u"nowhere/"_qs << QString();
  }
  void startsOnTheFirstCountedFileBelowTheSelection() {
    QFETCH(QString, selected);
    QFETCH(QString, blamed);
    QCOMPARE(blamedPath(selected, s.report()->Files), blamed);
  }

  void blamesTheTipThenStepsBackAndReturns() {
    BlameExplorer page(s, *s.report());
    // The constructor starts the request and writes the chosen file to the store, so both can be
    // checked before the page has settled.
    QVERIFY(page.busy());
    QCOMPARE(s.path(), u"README.md"_qs);
    QVERIFY(settle(page));
    QCOMPARE(page.lines().size(), 208);
    for (const Attribution& a : page.lines()) QCOMPARE(a.Author, u"Mara Lind"_qs);
    QCOMPARE(page.detail()->Line, 1);
    // The page is never shown here, so isVisible() would be false either way; isHidden() tells
    // whether the button itself was hidden.
    QVERIFY(page.tipButton()->isHidden());
    QVERIFY(!page.backButton()->isEnabled());
    QCOMPARE(page.countLabel()->text(), u"208 lines"_qs);
    // The commit of the line in detail is the one that "before" steps behind: from iteration 135
    // here to 134 below.
    QCOMPARE(s.index()->lookup.value(page.detail()->Hash)->Message, u"Update README.md · iteration 135"_qs);

    // The older revision has 200 lines by another author, which proves that new lines were
    // fetched. The step leaves one entry on the trail for the way back.
    page.beforeButton()->click();
    QVERIFY(settle(page));
    QCOMPARE(page.hash(), commitNamed(*s.report(), u"iteration 134"_qs));
    QCOMPARE(page.hashLabel()->text(), page.hash().left(8));
    QCOMPARE(page.lines().size(), 200);
    for (const Attribution& a : page.lines()) QCOMPARE(a.Author, u"Tomas Okafor"_qs);
    QVERIFY(!page.tipButton()->isHidden());
    QCOMPARE(page.trail().size(), 1);

    // Going back takes the entry off the trail again, so the trail is empty and the button
    // disabled once more.
    page.backButton()->click();
    QVERIFY(settle(page));
    QCOMPARE(page.lines().size(), 208);
    QVERIFY(page.trail().isEmpty());
    QVERIFY(!page.backButton()->isEnabled());
  }

  void theTimeMachineHandsOverAnOlderCommitOnce() {
    const QString older = commitNamed(*s.report(), u"iteration 134"_qs);
    // Both must be in the store before the page exists, because the constructor takes the revision
    // and clears it. A later page then starts without it.
    s.blameRevision = older;
    s.setPath(u"README.md"_qs);
    BlameExplorer page(s, *s.report());
    QVERIFY(s.blameRevision.isEmpty());
    QCOMPARE(page.hash(), older);
    QVERIFY(settle(page));
    QCOMPARE(page.lines().size(), 200);
    page.tipButton()->click();
    QVERIFY(settle(page));
    QCOMPARE(page.hash(), s.report()->Tip);
    // value(0) gives an empty pair if the trail has no entry, so a missing entry fails the
    // comparison instead of stopping the program.
    QCOMPARE(page.trail().value(0).first, older);
    page.back();
    QVERIFY(settle(page));
    QCOMPARE(page.hash(), older);
  }

  void aFolderSelectionBlamesItsFirstFile() {
    s.setPath(u"web/"_qs);
    BlameExplorer page(s, *s.report());
    QCOMPARE(s.path(), u"web/index.ts"_qs);
    QVERIFY(settle(page));
    QCOMPARE(page.lines().first().Author, u"Tomas Okafor"_qs);
    QVERIFY(page.beforeButton()->isHidden());
    page.selectLine(187);
    QCOMPARE(page.detail()->Author, u"Ines Duarte"_qs);
    QVERIFY(!page.beforeButton()->isHidden());
  }

  void aSelectionMadeElsewhereRefetchesWithoutATrail() {
    BlameExplorer page(s, *s.report());
    QVERIFY(settle(page));
    s.setPath(u"web/state.ts"_qs);
    // The page starts this request some time after setPath returns. Without waiting for busy,
    // settle() could pass at once on the old lines.
    QTRY_VERIFY(page.busy());
    QVERIFY(settle(page));
    QCOMPARE(page.lines().first().Path, u"web/state.ts"_qs);
    // Moves made inside the page add to the trail; a selection from outside does not.
    QVERIFY(page.trail().isEmpty());
  }

  void failuresAndEmptyResultsShowTheEmptyView_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description");
    QTest::newRow("binary") << u"icon.bin"_qs << u"Binary files have no line attribution."_qs;
    QTest::newRow("gone") << u"archived.txt"_qs << u"Choose a regular file at this revision."_qs;
  }
  void failuresAndEmptyResultsShowTheEmptyView() {
    QFETCH(QString, path);
    QFETCH(QString, description);
    s.setPath(path);
    BlameExplorer page(s, *s.report());
    QVERIFY(settle(page));
    QVERIFY(page.lines().isEmpty());
    // Index 1 of the stack is the empty view.
    QCOMPARE(page.content()->currentIndex(), 1);
    QCOMPARE(page.emptyTitle(), u"No attributed lines"_qs);
    QCOMPARE(page.emptyDescription(), description);
  }

  void aFilterThatHidesEverythingSaysSo() {
    BlameExplorer page(s, *s.report());
    QVERIFY(settle(page));
    page.selectLine(5);
    page.filterField()->setText(u"Tomas"_qs);
    QVERIFY(page.shown().isEmpty());
    QVERIFY(!page.detail());
    QCOMPARE(page.list()->model()->rowCount(), 0);
    page.filterField()->setText(u"revision"_qs);
    QCOMPARE(page.shown().size(), 208);
    page.filterField()->setText(u"MARA"_qs);
    // The query matches the author in any case, so the count is back to the full 208 lines.
    QCOMPARE(page.countLabel()->text(), u"208 lines"_qs);
  }

  void aNewRequestCancelsTheRunningOne() {
    BlameExplorer page(s, *s.report());
    // Jumps while the constructor's request for README.md is still running. Its lines must not
    // replace those of web/index.ts, and the page left behind still goes on the trail.
    page.jump(s.report()->Tip, u"web/index.ts"_qs);
    QVERIFY(settle(page));
    QCOMPARE(page.lines().first().Path, u"web/index.ts"_qs);
    QCOMPARE(page.trail().size(), 1);
  }
};

QTEST_MAIN(BlameExplorerTest)
#include "blame_explorer_test.moc"
