// The ownership page on the demo repository: the header and top authors,
// the listed rows in order, the filters, the directory picker, an expanded
// row and the page's buttons.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include "analysis/owners.h"
#include "kit/segmented_picker.h"
#include "kit/unavailable_view.h"
#include "support/demo_store.h"
#include "support/pinned.h"
#include "support/shown_texts.h"

namespace {

// Drives the ownership page as a user would, with typed text and clicks, over a demo repository
// loaded once. Each slot builds its own page on the shared store, so queries, filters and expanded
// rows do not carry over. List contents are read from the page's model, while the header, the top
// authors and the file count are read from the texts on the page. The last slot also changes the
// store's page, path and inspector.
const Pinned pinned("UTC", "en_US.UTF-8");

// Reads top-level rows only, in model order, as path, space and share; author rows of an expanded
// file are not included.
QStringList listed(const Owners& page) {
  QStringList rows;
  const OwnersModel& model = *page.model();
  for (int i = 0; i < model.rowCount(); ++i) {
    const QModelIndex row = model.index(i, 0);
    rows.append(row.data(OwnersModel::PathRole).toString() + u' ' + row.data(OwnersModel::ShareRole).toString());
  }
  return rows;
}

// Takes the first text that ends in " files". Texts starting with "Directory" are passed over, so
// the header's count is not mistaken for the list's. Empty when there is none.
QString shownCount(const Owners& page) {
  for (const QString& text : shownTexts(&page))
    if (text.endsWith(u" files") && !text.startsWith(u"Directory")) return text;
  return {};
}

}  // namespace

class OwnersTest : public QObject {
  Q_OBJECT

  Store s_;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }

  void repository() {
    Owners page(s_, *s_.report());
    page.show();
    const QStringList texts = shownTexts(&page);
    QVERIFY(texts.contains(QStringLiteral("Directory · 17 files · 3 authors")));
    const int mara = texts.indexOf(QStringLiteral("Mara Lind <dev0@duzez.example>"));
    QVERIFY(mara >= 0);
    // Names and shares alternate in the shown texts, so six entries from the first name on make
    // three authors. The rounded shares add up to 100.1%.
    QCOMPARE(texts.mid(mara, 6), (QStringList{"Mara Lind <dev0@duzez.example>", "52.4%",
                                              "Tomas Okafor <dev1@duzez.example>", "26.8%",
                                              "Ines Duarte <dev2@duzez.example>", "20.9%"}));
    const QStringList rows = listed(page);
    QCOMPARE(rows.size(), 17);
    QCOMPARE(rows.first(), QStringLiteral("core/model.go 100.0%"));
    // Rows 0 to 7 have a share of 100%, as the next one is down to 80.7%. Among equal shares the
    // path decides, which puts this name last.
    QCOMPARE(rows[7], QStringLiteral("日本語 notes.md 100.0%"));
    QCOMPARE(rows.mid(8, 2), (QStringList{"Sources/DuzezTests.swift 80.7%", "Sources/Duzez.swift 78.0%"}));
    QCOMPARE(rows.last(), QStringLiteral("docs/Guide.md 33.3%"));
    // A third each for three authors leaves no single leader.
    QCOMPARE(page.model()->index(16, 0).data(OwnersModel::CaptionRole).toString(), QStringLiteral("Shared lead"));
    QCOMPARE(shownCount(page), QStringLiteral("17 files"));
  }

  void filters_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("empty");
    // The eight files at 100% and "Sources/DuzezTests.swift" at 80.7%; "Sources/Duzez.swift" at
    // 78.0% just misses the bound of 0.8.
    QTest::newRow("top share") << 1 << "" << "9 files" << false;
    // No demo file has been quiet for long enough, which makes this a case for the empty view.
    QTest::newRow("inactive") << 2 << "" << "0 files" << true;
    // Upper case still matches; these are the five files that directories() finds under "web/".
    QTest::newRow("query in a path") << 0 << "WEB/" << "5 files" << false;
    QTest::newRow("query of an author") << 0 << "mara" << "9 files" << false;
    QTest::newRow("nothing") << 0 << "zzz" << "0 files" << true;
  }
  void filters() {
    QFETCH(int, filter);
    QFETCH(QString, query);
    QFETCH(QString, count);
    QFETCH(bool, empty);
    Owners page(s_, *s_.report());
    page.show();
    page.findChild<SegmentedPicker*>()->chosen(filter);
    // An empty query sends no keys, so the field keeps its initial state.
    QTest::keyClicks(page.findChild<QLineEdit*>(), query);
    QCOMPARE(page.query(), query);
    QCOMPARE(shownCount(page), count);
    // The header counts the directory, whatever the query and the filter.
    QVERIFY(shownTexts(&page).contains(QStringLiteral("Directory · 17 files · 3 authors")));
    auto* unavailable = page.findChild<UnavailableView*>();
    // The view exists in both cases, and its title is set even while it is hidden; only its
    // visibility follows the result.
    QCOMPARE(unavailable->isVisibleTo(&page), empty);
    QCOMPARE(unavailable->title(), QStringLiteral("No matching files"));
  }

  void authorToggle() {
    Owners page(s_, *s_.report());
    page.show();
    QPushButton* ines = childWithText<QPushButton>(&page, QStringLiteral("Ines Duarte <dev2@duzez.example>"));
    QVERIFY(ines);
    ines->click();
    // The first click puts the author's full text into the query field, the second empties it
    // again.
    QCOMPARE(page.findChild<QLineEdit*>()->text(), ines->text());
    ines->click();
    QCOMPARE(page.query(), QString());
  }

  void directories() {
    Owners page(s_, *s_.report());
    auto* picker = page.findChild<QComboBox*>();
    QStringList items;
    for (int i = 0; i < picker->count(); ++i) items.append(picker->itemText(i));
    QCOMPARE(items, (QStringList{"Repository", "Sources/", "api/", "core/", "docs/", "tools/", "web/"}));
    picker->setCurrentIndex(6);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    picker->activated(6);
    QCOMPARE(page.directory(), QStringLiteral("web/"));
    // The rows shrink to the folder, and the header's count follows, unlike with a query or a
    // filter.
    QCOMPARE(page.owned().rows.size(), 5);
    QVERIFY(shownTexts(&page).contains(QStringLiteral("Directory · 5 files · 3 authors")));
  }

  void expanded() {
    Owners page(s_, *s_.report());
    page.show();
    // Row 9 in the order that repository() checks; the path is compared first, so a changed order
    // shows up here.
    const QModelIndex duzez = page.model()->index(9, 0);
    QCOMPARE(duzez.data(OwnersModel::PathRole).toString(), QStringLiteral("Sources/Duzez.swift"));
    page.list()->expand(duzez);
    QVERIFY(page.model()->rowCount(duzez) > 1);
    // The leading author comes first: 46 of 59 is the 78.0% shown for the file.
    QCOMPARE(page.model()->index(0, 0, duzez).data(OwnersModel::ChangesRole).toString(),
             QStringLiteral("46 / 59 changes"));
  }

  void buttons() {
    Owners page(s_, *s_.report());
    page.resize(1000, 700);
    page.show();
    // Each value is set to the opposite of what the clicks should bring about, so the checks
    // cannot pass on leftovers from earlier slots.
    s_.setInspector(false);
    s_.setPage(PageId::CodeOwnership);
    s_.ownerMap = false;
    childWithText<QPushButton>(&page, QStringLiteral("Owner map"))->click();
    QVERIFY(s_.ownerMap);
    QCOMPARE(s_.page(), pageIndex(PageId::CodeMap));
    s_.ownerMap = false;

    // A click on a row's "Timeline" and on its path.
    QTreeView* list = page.list();
    const QModelIndex first = page.model()->index(0, 0);
    // Given in viewport coordinates, which is why the clicks go to the viewport and not to the
    // list. It needs the page resized and shown.
    const QRect row = list->visualRect(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 20, row.center().y()));
    QCOMPARE(s_.path(), QStringLiteral("core/model.go"));
    QCOMPARE(s_.page(), pageIndex(PageId::FileTimeline));
    QVERIFY(s_.inspector());
    // Cleared, so that the next click has to set the path itself.
    s_.setPath(QString());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 30, row.center().y() - 6));
    QCOMPARE(s_.path(), QStringLiteral("core/model.go"));
    // A click on the path selects the file but leaves the row closed; the click further along the
    // row opens it.
    QVERIFY(!list->isExpanded(first));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.center().x() - 100, row.center().y()));
    QVERIFY(list->isExpanded(first));
  }
};

QTEST_MAIN(OwnersTest)
#include "owners_test.moc"
