// The change coupling page on the demo repository: the file it starts with,
// the rows in both modes and their figures, the three settings, "Clear", the
// finder and the network's trail with the empty state's "Back".

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "analysis/coupling_page.h"
#include "kit/file_chooser.h"
#include "analysis/pairs.h"
#include "architecture/network.h"
#include "support/demo_store.h"
#include "kit/unavailable_view.h"
#include "support/shown_texts.h"

namespace {

const QString duzez = QStringLiteral("Sources/Duzez.swift");

// The middle dot is not Latin-1 in the UTF-8 literal, so the text has to be decoded explicitly.
QString dot(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class CouplingTest : public QObject {
  Q_OBJECT

  Store s_;

  // Waits until the rows belong to the store's current inputs.
  static bool settled(const Store& s, Pairs* pairs) {
    // A null pairs gives false at once. The key is built anew at each poll and compared first of
    // all, because an idle tracker may still hold the result of earlier inputs.
    return pairs && QTest::qWaitFor([&] {
             return pairs->jobs().key() == pairsKey(s) && !pairs->jobs().busy() && !pairs->loading();
           });
  }

  // Joins path and figures into one string per row, so a single comparison covers order, paths and
  // numbers.
  QStringList rowTexts(Pairs* pairs) const {
    QStringList texts;
    for (const Coupled& row : pairs->rows()) texts.append(row.path + u' ' + figures(row));
    return texts;
  }

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }

  // Runs before each test function and each data row, since they share one store. The period is
  // not reset here; restarts() sets it back itself.
  void init() {
    s_.setPath(QString());
    s_.setMinimum(3);
    s_.setMaximum(50);
    s_.setSkipRoot(false);
    s_.setInspector(false);
  }

  // Coming into view: no selection or a folder gives the busiest file; a file stays.
  void startingFile_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("no selection") << "" << duzez;
    QTest::newRow("a folder") << "web/" << duzez;
    QTest::newRow("a file") << "web/view.ts" << "web/view.ts";
  }
  void startingFile() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    s_.setPath(before);
    Coupling page(s_, *s_.report());
    // Building the page leaves the selection alone. The starting file is written by show(), and
    // within that call, as no event loop runs in between.
    QCOMPARE(s_.path(), before);
    page.show();
    QCOMPARE(s_.path(), after);
    // The page opens in graph mode, which is why tests of the list call setGraph(false) first.
    QVERIFY(page.graph());
  }

  void rowsAndSettings() {
    Coupling page(s_, *s_.report());
    page.show();
    page.setGraph(false);
    QVERIFY(settled(s_, page.pairs()));
    // The figures fit 59 commits of the selected file: 7 / 59 = 11.9%, 47 / 59 = 79.7% and 6 / 59
    // = 10.2%. Rows with equal counts follow in path order with capitals first, so README.md
    // precedes api/routes.go.
    const QString seven = dot("7 shared  \u00b7  11.9% confidence  \u00b7  J 0.10");
    QCOMPARE(rowTexts(page.pairs()),
             (QStringList{"Sources/DuzezTests.swift " + dot("47 shared  \u00b7  79.7% confidence  \u00b7  J 0.68"),
                          "README.md " + seven, "api/routes.go " + seven, "api/server.go " + seven,
                          "docs/Guide.md " + seven, "web/index.ts " + seven, "web/state.ts " + seven,
                          "web/styles.css " + dot("6 shared  \u00b7  10.2% confidence  \u00b7  J 0.08")}));
    QCOMPARE(page.pairs()->list()->model()->rowCount(), 8);
    QVERIFY(page.pairs()->list()->isVisibleTo(&page));

    // Leaving out the root takes one commit from both sides of the ratio: 46 / 58 = 79.3% instead
    // of 47 / 59.
    childWithText<QCheckBox>(&page, QStringLiteral("Skip roots"))->click();
    QVERIFY(s_.skipRoot());
    QVERIFY(settled(s_, page.pairs()));
    QCOMPARE(rowTexts(page.pairs()).first(),
             "Sources/DuzezTests.swift " + dot("46 shared  \u00b7  79.3% confidence  \u00b7  J 0.68"));

    auto* minimum = page.findChildren<QSpinBox*>().at(0);
    // The steppers are found by position, so the prefix confirms that the first one is the
    // minimum.
    QCOMPARE(minimum->prefix(), QStringLiteral("Minimum shared  "));
    s_.setSkipRoot(false);
    // One above the 7 shared by the runners-up, so the pair with 47 is the one row left.
    minimum->setValue(8);
    QCOMPARE(s_.minimum(), 8);
    QVERIFY(settled(s_, page.pairs()));
    QCOMPARE(page.pairs()->rows().size(), 1);

    // One above the best pair's 47, which empties the rows and puts the empty state in place of
    // the list.
    minimum->setValue(48);
    QVERIFY(settled(s_, page.pairs()));
    QVERIFY(page.pairs()->rows().isEmpty());
    QVERIFY(shownTexts(&page).contains(QStringLiteral("No matching pairs")));
    QVERIFY(!page.pairs()->list()->isVisibleTo(&page));

    // The store's value shows in the stepper.
    s_.setMinimum(5);
    // The other direction, from store to stepper. It polls because the update may need a turn of
    // the event loop.
    QVERIFY(QTest::qWaitFor([&] { return minimum->value() == 5; }));
  }

  // Only the five inputs restart the rows; an equal value or another field does not.
  void restarts_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("page") << "page" << false;
    QTest::newRow("inspector") << "inspector" << false;
    QTest::newRow("the same path") << "same path" << false;
    QTest::newRow("another path") << "path" << true;
    QTest::newRow("period") << "days" << true;
    QTest::newRow("minimum") << "minimum" << true;
    QTest::newRow("maximum") << "maximum" << true;
    QTest::newRow("skip roots") << "skipRoot" << true;
  }
  void restarts() {
    QFETCH(QString, change);
    QFETCH(bool, restarts);
    // init() does not touch the period, and a start at 0 makes the later 7 a real change.
    s_.setDays(0);
    Coupling page(s_, *s_.report());
    page.show();
    QVERIFY(settled(s_, page.pairs()));
    // Created after the first computation has settled, so that start is not counted.
    QSignalSpy started(&page.pairs()->jobs(), &JobTracker::started);
    if (change == u"page") s_.setPage(3);
    if (change == u"inspector") s_.setInspector(true);
    // show() has already replaced the empty path with the starting file; writing that same value
    // back must count as no change.
    if (change == u"same path") s_.setPath(s_.path());
    if (change == u"path") s_.setPath(QStringLiteral("README.md"));
    if (change == u"days") s_.setDays(7);
    // The smallest row has 6 shared, so a minimum of 4 changes no row. It must restart all the
    // same, because the key is made from the inputs and not from their outcome.
    if (change == u"minimum") s_.setMinimum(4);
    if (change == u"maximum") s_.setMaximum(40);
    if (change == u"skipRoot") s_.setSkipRoot(true);
    // Delivers pending notifications before counting. The expected count is exactly 1, so a second
    // start for one change fails too.
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), restarts ? 1 : 0);
    QVERIFY(settled(s_, page.pairs()));
    // Hands the shared store back with the period at 0, since init() would leave the 7 in place
    // for later tests.
    s_.setDays(0);
  }

  void stepperBounds_data() {
    QTest::addColumn<int>("stepper");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("Minimum shared") << 0 << 1 << 100;
    QTest::newRow("Max files") << 1 << 1 << 500;
  }
  void stepperBounds() {
    QFETCH(int, stepper);
    QFETCH(int, low);
    QFETCH(int, high);
    Coupling page(s_, *s_.report());
    // Creation order again: 0 is the minimum and 1 the maximum.
    auto* box = page.findChildren<QSpinBox*>().at(stepper);
    box->setValue(low);
    // A step beyond either end must stay put, neither leaving the range nor wrapping round to the
    // other end.
    box->stepDown();
    QCOMPARE(box->value(), low);
    box->setValue(high);
    box->stepUp();
    QCOMPARE(box->value(), high);
    // The store is compared as well, so the bound has reached it and not just the box. The cast is
    // needed because QCOMPARE wants equal types and the store holds qint64.
    QCOMPARE(stepper == 0 ? s_.minimum() : s_.maximum(), qint64(high));
  }

  void clear() {
    Coupling page(s_, *s_.report());
    page.show();
    QAbstractButton* clear = childWithText(&page, QStringLiteral("Clear"));
    // The button depends on a selected file, which show() has just provided, so it may take a
    // moment to appear.
    QVERIFY(QTest::qWaitFor([&] { return clear->isVisibleTo(&page); }));
    clear->click();
    // The selection stays empty: a starting file is chosen on coming into view, not whenever the
    // path becomes empty.
    QCOMPARE(s_.path(), QString());
    QVERIFY(settled(s_, page.pairs()));
    QVERIFY(!clear->isVisibleTo(&page));
    auto* empty = page.findChild<UnavailableView*>();
    QVERIFY(empty->isVisibleTo(&page));
    QCOMPARE(empty->title(), QStringLiteral("No matching pairs"));
    QCOMPARE(empty->description(), QStringLiteral("Choose a file or lower the minimum shared count."));
  }

  // The finder writes the path without the inspector; a row selects with it.
  void finderAndRows() {
    Coupling page(s_, *s_.report());
    page.show();
    auto* chooser = page.findChild<FileChooser*>();
    QCOMPARE(chooser->text(), QString::fromUtf8("Find file\u2026"));
    chooser->click();
    // The search is fetched after the click and checked for null, as the next lines dereference
    // it.
    QVERIFY(chooser->search());
    QTest::keyClicks(chooser->search()->field(), QStringLiteral("routes"));
    // Return takes the current match, so the key must wait until the search has produced one.
    QVERIFY(QTest::qWaitFor([&] { return chooser->search()->matches().current(); }));
    QTest::keyClick(chooser->search()->field(), Qt::Key_Return);
    QCOMPARE(s_.path(), QStringLiteral("api/routes.go"));
    QVERIFY(!s_.inspector());

    page.setGraph(false);
    QVERIFY(settled(s_, page.pairs()));
    QListView* list = page.pairs()->list();
    // The click below needs a row with a real rectangle, so the list gets a fixed size.
    list->resize(400, 400);
    const QModelIndex first = list->model()->index(0, 0);
    // Read before the click, because selecting the row changes the path and with it the rows.
    const QString other = first.data().toString();
    // visualRect() speaks in viewport coordinates, so the event goes to the viewport and not to
    // the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QCOMPARE(s_.path(), other);
    QVERIFY(s_.inspector());
  }

  // The network gets every row; following a peer fills the trail, and the
  // empty state's "Back" walks it back.
  void trail() {
    Coupling page(s_, *s_.report());
    page.show();
    Pairs* pairs = page.pairs();
    QVERIFY(settled(s_, pairs));
    Network* network = pairs->network();
    QVERIFY(network && network->isVisibleTo(&page));
    QCOMPARE(network->rows().size(), 8);
    QVERIFY(shownTexts(network).contains(QStringLiteral("8 related files")));

    // Following a peer selects it and puts the file left behind on the trail.
    network->choose(QStringLiteral("web/styles.css"));
    QCOMPARE(s_.path(), QStringLiteral("web/styles.css"));
    QCOMPARE(pairs->trail(), QStringList{duzez});
    // No pair reaches 100 shared, which brings up the empty state and its "Back" button.
    s_.setMinimum(100);
    QVERIFY(settled(s_, pairs));
    QAbstractButton* back = childWithText(pairs, QStringLiteral("Back"));
    QVERIFY(back->isVisibleTo(&page));
    back->click();
    QCOMPARE(s_.path(), duzez);
    // Going back takes the entry off the trail and does not add the file it came from, so two
    // files cannot bounce back and forth.
    QVERIFY(pairs->trail().isEmpty());
    QVERIFY(settled(s_, pairs));
    // The minimum is still 100 and the empty state remains; the button is hidden because the trail
    // has run out.
    QVERIFY(!back->isVisibleTo(&page));

    // Each mode starts afresh, with an empty trail.
    network->choose(QStringLiteral("web/styles.css"));
    page.setGraph(false);
    // pairs() is asked again after the switch instead of using the pointer from the former mode.
    QVERIFY(page.pairs()->trail().isEmpty());
  }
};

QTEST_MAIN(CouplingTest)
#include "coupling_test.moc"
