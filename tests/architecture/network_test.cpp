// The change network: how many peers the canvas height allows, where they
// lie, how their links are drawn, the detail line, hover, clicks and "Back",
// and the figures of the demo's web/index.ts.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "architecture/network.h"
#include "architecture/network_canvas.h"
#include "core/coupling.h"
#include "core/period.h"
#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "page_support.h"
#include "support/demo_store.h"
#include "support/pinned.h"
#include "support/shown_texts.h"

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

// Rows p00, p01, … with shared counts from `first` down by one.
QList<Coupled> rowsOf(int count, qint64 first = 30) {
  // A row consists of path, shared commits, confidence and the J value, as the detail line in
  // detailHoverClickAndBack shows. Padding the number to two digits keeps the paths in sorted
  // order.
  QList<Coupled> rows;
  for (int i = 0; i < count; ++i)
    rows.append({QStringLiteral("dir/p%1.ts").arg(i, 2, 10, QLatin1Char('0')), first - i, 0.5, 0.25});
  return rows;
}

}  // namespace

// There is no shared fixture: a slot creates its own canvas or its own Network with Store and
// trail, so the slots do not depend on their order. The canvas slots cover geometry and drawing,
// the others the widget around it.
class NetworkTest : public QObject {
  Q_OBJECT

 private slots:
  void peersByHeight_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("shown");
    // Peers are added in pairs, one pair per 78 of height: 233 holds two pairs, 234 = 3 × 78 holds
    // three, 312 four and 390 five. Ten is the upper limit, so 900 shows no more, and fewer rows
    // than places show just those rows.
    QTest::newRow("210") << 25 << 210 << 4;
    QTest::newRow("233") << 25 << 233 << 4;
    QTest::newRow("234") << 25 << 234 << 6;
    QTest::newRow("312") << 25 << 312 << 8;
    QTest::newRow("390") << 25 << 390 << 10;
    QTest::newRow("900") << 25 << 900 << 10;
    QTest::newRow("fewer rows") << 3 << 900 << 3;
    QTest::newRow("one row") << 1 << 210 << 1;
  }
  void peersByHeight() {
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(int, shown);
    // The argument turns motion off, as movesUnlessMotionIsReduced shows.
    NetworkCanvas canvas(true);
    canvas.setRows(rowsOf(rows));
    canvas.resize(600, height);
    QCOMPARE(canvas.shownCount(), shown);
  }

  void placesAndLinks() {
    NetworkCanvas canvas(true);
    canvas.resize(1000, 300);
    canvas.setRows(rowsOf(1));
    // The left column lies at 17 % of the width and the right one at 83 %. A peer alone in its
    // column sits at half the height.
    QCOMPARE(canvas.peerPoint(0), QPointF(170, 150));
    QCOMPARE(canvas.linkWidth(0), 6.0);
    QCOMPARE(canvas.linkColor(0).alphaF(), 0.85f);
    QCOMPARE(canvas.nodeWidth(), 190.0);

    canvas.setRows(rowsOf(3));
    // Peers alternate between left and right, so the first and third share the left column at 75
    // and 225, a quarter and three quarters of 300, while the second has the right column to
    // itself.
    QCOMPARE(canvas.peerPoint(0), QPointF(170, 75));
    QCOMPARE(canvas.peerPoint(1), QPointF(830, 150));
    QCOMPARE(canvas.peerPoint(2), QPointF(170, 225));

    QList<Coupled> ratios = {{"a.ts", 8, 1, 1}, {"b.ts", 2, 0.25, 0.25}};
    canvas.setRows(ratios);
    // Width and opacity grow with the shared count relative to the strongest row. Here 2 of 8 is
    // 0.25, giving 1 + 5 × 0.25 = 2.25 and 0.35 + 0.5 × 0.25 = 0.475. The strongest row itself
    // gets 6.0 and 0.85, as checked above.
    QCOMPARE(canvas.linkWidth(1), 2.25);
    QVERIFY(qAbs(canvas.linkColor(1).alphaF() - 0.475) < 1e-3);
    canvas.setFocus(QStringLiteral("a.ts"));
    // Focus overrides the strength: the other links fade to 0.16 and the focused one becomes plain
    // teal. The small tolerance allows for QColor storing alpha in limited precision.
    QVERIFY(qAbs(canvas.linkColor(1).alphaF() - 0.16) < 1e-3);
    QCOMPARE(canvas.linkColor(0), systemColor(SystemColor::Teal, false));
    QCOMPARE(canvas.peerAt(canvas.peerPoint(1)), 1);
    QCOMPARE(canvas.peerAt(QPointF(500, 5)), -1);
  }

  void detailHoverClickAndBack() {
    Store s;
    s.setPath(QStringLiteral("src/centre.ts"));
    // Network changes this list in place. It belongs to the caller and is declared before the
    // network, so it outlives it.
    QStringList trail;
    QList<Coupled> rows = {{"src/a.ts", 5, 1, 0.5}, {"src/b.ts", 3, 0.5, 0.25}};
    Network network(s, true, rows, QString(), trail);
    network.resize(800, 400);
    network.show();
    QVERIFY(shownTexts(&network).contains(QStringLiteral("2 related files")));
    // With no peer in focus the detail line describes the first row.
    QVERIFY(shownTexts(&network).contains(QStringLiteral("5 shared  ·  100.0% confidence  ·  J 0.50")));
    QVERIFY(!network.findChild<QPushButton*>()->isEnabled());

    network.enter(QStringLiteral("src/a.ts"));
    network.enter(QStringLiteral("src/b.ts"));
    // The leave event of the old peer may come after the enter event of the new one. Leaving a
    // peer that no longer has the focus must not clear it, or the detail line would lose src/b.ts.
    network.leave(QStringLiteral("src/a.ts"));
    QCOMPARE(network.focus(), QStringLiteral("src/b.ts"));
    QVERIFY(shownTexts(&network).contains(QStringLiteral("3 shared  ·  50.0% confidence  ·  J 0.25")));
    QVERIFY(shownTexts(&network).contains(QStringLiteral("src/b.ts")));
    network.leave(QStringLiteral("src/b.ts"));
    QCOMPARE(network.focus(), QString());

    // A click where the second peer is drawn follows it.
    NetworkCanvas* canvas = network.canvas();
    // Focus is set first so that the check after the click can show that following a peer clears
    // it.
    network.enter(QStringLiteral("src/b.ts"));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->peerPoint(1).toPoint());
    QCOMPARE(s.path(), QStringLiteral("src/b.ts"));
    QVERIFY(s.inspector());
    QCOMPARE(trail, QStringList{"src/centre.ts"});
    QCOMPARE(network.focus(), QString());
    auto* back = network.findChild<QPushButton*>();
    QVERIFY(back->isEnabled());

    // New rows for the new centre keep the view.
    network.setRows({{"src/c.ts", 4, 0.8, 0.4}});
    QVERIFY(shownTexts(&network).contains(QStringLiteral("1 related files")));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(s.path(), QStringLiteral("src/centre.ts"));
    QVERIFY(trail.isEmpty());
    // Going back used up the only entry, and the button is enabled only while the trail has one.
    QVERIFY(!back->isEnabled());
  }

  void movesUnlessMotionIsReduced_data() {
    QTest::addColumn<bool>("reduce");
    QTest::newRow("moves") << false;
    QTest::newRow("reduced") << true;
  }
  void movesUnlessMotionIsReduced() {
    QFETCH(bool, reduce);
    NetworkCanvas canvas(reduce);
    canvas.resize(600, 300);
    canvas.setCentre(QStringLiteral("a.ts"));
    canvas.setRows(rowsOf(3));
    canvas.show();
    // The first centre and rows have nothing to move from, so they appear in place even when
    // motion is allowed.
    QVERIFY(!canvas.animating());
    // The new centre was one of the peers just shown, so it has a place on the canvas from which
    // it can move to the middle.
    canvas.setCentre(QStringLiteral("dir/p01.ts"));
    canvas.setRows(rowsOf(4));
    QCOMPARE(canvas.animating(), !reduce);
  }

  void demoFigures() {
    Store s;
    QVERIFY(loadDemo(s));
    s.setPath(QStringLiteral("web/index.ts"));
    const QList<Coupled> rows = related(s.path(), *s.index(), 3, 50, false, distantPast());
    QStringList trail;
    Network network(s, true, rows, QString(), trail);
    network.show();
    QVERIFY(shownTexts(&network).contains(QStringLiteral("3 related files")));
    // The 19 shared commits agree with the hidden coupling that the findings test expects for
    // web/index.ts.
    QVERIFY(shownTexts(&network).contains(QStringLiteral("19 shared  ·  100.0% confidence  ·  J 1.00")));

    // Shots light and dark, without and with a peer under the pointer.
    network.resize(760, 420);
    QVERIFY(shootLightAndDark(network, QStringLiteral("network-web-index")));
    QVERIFY(shootLightAndDark(network, QStringLiteral("network-web-index-focus"),
                              [&] { network.enter(rows.last().path); }));
  }
};

QTEST_MAIN(NetworkTest)
#include "network_test.moc"
