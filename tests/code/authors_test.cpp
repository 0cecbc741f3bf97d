// The contributors page over the demo: the filter and its button, and the
// rows following the filter and the index.

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "code/authors.h"
#include "support/demo_store.h"

namespace {

// The spy is created before the state is read, so a signal sent while waiting is caught. A page
// that has already settled returns at once instead of waiting for a signal that may not come
// again; after 60 seconds the result is false.
bool settle(Page& page) {
  QSignalSpy spy(&page, &Page::settled);
  return page.isSettled() || spy.wait(60000);
}

// Reads the top-level rows, which are the authors; the folders below them are not listed.
QStringList listed(const Authors& page) {
  QStringList authors;
  for (int row = 0; row < page.model()->rowCount(); ++row) authors << page.model()->index(row, 0).data().toString();
  return authors;
}

}  // namespace

class AuthorsTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s)); }
  // Runs before each test and each data row, because the store is shared and a filter left behind
  // would change the next page.
  void init() { s.setAuthorFilter(QString()); }

  void followsTheFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("all") << QString()
                         << QStringList{"Ines Duarte <dev2@duzez.example>", "Mara Lind <dev0@duzez.example>",
                                        "Tomas Okafor <dev1@duzez.example>"};
    QTest::newRow("one author") << u"Mara Lind <dev0@duzez.example>"_qs
                                << QStringList{"Mara Lind <dev0@duzez.example>"};
    QTest::newRow("no such author") << u"Mara Lind"_qs << QStringList{};
  }
  void followsTheFilter() {
    QFETCH(QString, filter);
    s.setAuthorFilter(filter);
    Authors page(s, *s.report());
    // isVisible() is true only for widgets whose parents are shown too, so the button checks below
    // need a shown page.
    page.show();
    QVERIFY(settle(page));
    QTEST(listed(page), "rows");
    QCOMPARE(page.showAllButton()->isVisible(), !filter.isEmpty());
    if (filter.isEmpty()) return;

    QTest::mouseClick(page.showAllButton(), Qt::LeftButton);
    QCOMPARE(s.authorFilter(), QString());
    // The click changes the store, and the page may refill its rows later; the macro keeps events
    // running until the three authors are back.
    QTRY_COMPARE(listed(page).size(), 3);
    QVERIFY(!page.showAllButton()->isVisible());
  }

  void opensToTheFolders() {
    Authors page(s, *s.report());
    page.show();
    QVERIFY(settle(page));
    const QModelIndex ines = page.model()->index(0, 0);
    QVERIFY(!page.list()->isExpanded(ines));
    // The Right key acts on the current item, so the row must be made current before the key is
    // sent.
    page.list()->setCurrentIndex(ines);
    QTest::keyClick(page.list(), Qt::Key_Right);
    QVERIFY(page.list()->isExpanded(ines));
    QVERIFY(page.model()->rowCount(ines) > 0);
  }
};

QTEST_MAIN(AuthorsTest)
#include "authors_test.moc"
