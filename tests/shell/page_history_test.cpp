// Back and forward over page changes, as the window's page-change hook
// reports them.

#include <QtTest>

#include "shell/page_history.h"

namespace {

// Plays the window's part: every navigation ends in a page change that
// the history hears about, Back and Forward included.
struct Window {
  PageHistory history;
  int page = 0;

  void show(int next) {
    if (next == page) return;  // no change, nothing to hear
    const int old = page;
    page = next;
    history.changed(old, next);
  }
  void back() {
    if (auto p = history.goBack(page)) show(*p);
  }
  void forward() {
    if (auto p = history.goForward(page)) show(*p);
  }
};

}  // namespace

class PageHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void steps_data() {
    QTest::addColumn<QString>("moves");  // digits show a page, "<" Back, ">" Forward
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("back");
    QTest::addColumn<QList<int>>("forward");
    QTest::newRow("fresh") << "" << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("0 3 7") << "37" << 7 << QList<int>{0, 3} << QList<int>{};
    QTest::newRow("back") << "37<" << 3 << QList<int>{0} << QList<int>{7};
    QTest::newRow("back twice") << "37<<" << 0 << QList<int>{} << QList<int>{7, 3};
    QTest::newRow("forward") << "37<<>" << 3 << QList<int>{0} << QList<int>{7};
    QTest::newRow("new page empties forward") << "37<<>9" << 9 << QList<int>{0, 3} << QList<int>{};
    QTest::newRow("back on empty") << "<" << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("forward on empty") << "3>" << 3 << QList<int>{0} << QList<int>{};
    QTest::newRow("same page again") << "33" << 3 << QList<int>{0} << QList<int>{};
    QTest::newRow("alternating grows") << "3030" << 0 << QList<int>{0, 3, 0, 3} << QList<int>{};
  }

  void steps() {
    QFETCH(QString, moves);
    QFETCH(int, page);
    QFETCH(QList<int>, back);
    QFETCH(QList<int>, forward);
    Window window;
    for (const QChar move : moves) {
      if (move == u'<') window.back();
      else if (move == u'>') window.forward();
      else window.show(move.digitValue());
    }
    QCOMPARE(window.page, page);
    QCOMPARE(window.history.back(), back);
    QCOMPARE(window.history.forward(), forward);
    QVERIFY(!window.history.moving());
  }
};

QTEST_MAIN(PageHistoryTest)
#include "page_history_test.moc"
