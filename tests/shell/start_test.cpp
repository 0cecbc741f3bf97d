// The start page and the loading card: their texts, the recent rows and
// their choices, and the switch between the two.

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "kit/elided_label.h"
#include "shell/entrance.h"
#include "shell/loading_report.h"
#include "shell/recent_row.h"
#include "shell/welcome.h"

namespace {

// isVisibleTo asks whether a label would show if root were shown, so hidden texts are left out
// although the tests never show a window. Nested widgets count too, as findChildren searches the
// whole tree.
QStringList labelTexts(const QWidget& root) {
  QStringList texts;
  for (const QLabel* label : root.findChildren<QLabel*>())
    if (label->isVisibleTo(&root)) texts.append(label->text());
  return texts;
}

}  // namespace

// QTest runs each private slot as a test of its own. Every one builds a new widget, so none
// depends on another having run first.
class StartTest : public QObject {
  Q_OBJECT

 private slots:
  void startPageTexts() {
    Welcome page;
    page.resize(1200, 800);
    const QStringList texts = labelTexts(page);
    for (const char* text : {"Vistrel", "Explore your codebase across time.", "Open Repository…", "Ctrl+O",
                             "Recent repositories", "Repositories you open appear here.",
                             "Drop a Git folder anywhere"})
      QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    // Buttons are no QLabels, so labelTexts misses them. They are found by object name instead,
    // which makes those names part of what the page must keep: findChild returns null for a
    // renamed one.
    QCOMPARE(page.findChild<QPushButton*>(QStringLiteral("demo"))->text(), QStringLiteral("Open Demo Repository"));
    auto* palette = page.findChild<QPushButton*>(QStringLiteral("palette"));
    QCOMPARE(palette->text(), QStringLiteral("Ctrl+K"));
    QCOMPARE(palette->toolTip(), QStringLiteral("Command Palette"));
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("name"))->font().pixelSize(), 36);
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("icon"))->size(), QSize(95, 95));
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("divider"))->height(), 320);
    QVERIFY(page.findChildren<RecentRow*>().isEmpty());
  }

  void buttonsAnnounceTheirChoice() {
    Welcome page;
    // A spy records only what is emitted after its creation, so all three come before the clicks.
    // Two buttons wired to one signal would show up as counts of 2 and 0.
    QSignalSpy open(&page, &Welcome::openRequested);
    QSignalSpy demo(&page, &Welcome::demoRequested);
    QSignalSpy palette(&page, &Welcome::paletteRequested);
    page.findChild<QPushButton*>(QStringLiteral("open"))->click();
    page.findChild<QPushButton*>(QStringLiteral("demo"))->click();
    page.findChild<QPushButton*>(QStringLiteral("palette"))->click();
    QCOMPARE(open.size(), 1);
    QCOMPARE(demo.size(), 1);
    QCOMPARE(palette.size(), 1);
  }

  void recentRows() {
    Welcome page;
    page.resize(1200, 800);
    // Built from the real home folder, because the row is expected to shorten exactly that prefix
    // to "~". The second path lies elsewhere and has to appear in full.
    const QString home = QDir::homePath() + QStringLiteral("/work/api");
    const QString gone = QStringLiteral("/no/such/folder/anymore");
    page.setRecent({home, gone});
    const QList<RecentRow*> rows = page.findChildren<RecentRow*>();
    QCOMPARE(rows.size(), 2);
    QVERIFY(!page.findChild<QLabel*>(QStringLiteral("empty"))->isVisibleTo(&page));
    QCOMPARE(rows[0]->toolTip(), home);
    // findChildren lists siblings in child order, so index 0 is the folder's name and index 1 its
    // path. Swapping the two labels in the row breaks these checks.
    const QList<ElidedLabel*> lines = rows[0]->findChildren<ElidedLabel*>();
    QCOMPARE(lines[0]->text(), QStringLiteral("api"));
    QCOMPARE(lines[1]->text(), QStringLiteral("~/work/api"));
    QCOMPARE(rows[1]->findChildren<ElidedLabel*>()[1]->text(), gone);

    QSignalSpy chosen(&page, &Welcome::recentChosen);
    rows[1]->click();
    QCOMPARE(chosen.size(), 1);
    // The signal carries the path as given to setRecent, so a receiver can open it without undoing
    // any shortening.
    QCOMPARE(chosen.takeFirst().at(0).toString(), gone);

    page.setRecent({});
    // No event loop runs between the two calls, so the old rows must be gone from the page when
    // setRecent returns. Rows merely marked with deleteLater would still be found here.
    QVERIFY(page.findChildren<RecentRow*>().isEmpty());
    QVERIFY(page.findChild<QLabel*>(QStringLiteral("empty"))->isVisibleTo(&page));
  }

  void longPathsShortenInTheMiddle() {
    // 5 + 200 + 4 = 209 characters cannot fit in 200 pixels at a normal font size, so the label
    // has to cut. Both ends must survive around the ellipsis, U+2026.
    ElidedLabel line(QStringLiteral("/srv/") + QString(200, u'x') + QStringLiteral("/end"));
    line.resize(200, 20);
    const QString shown = line.shownText();
    QVERIFY(shown.startsWith(QStringLiteral("/srv/")));
    QVERIFY(shown.endsWith(QStringLiteral("/end")));
    QVERIFY(shown.contains(QChar(0x2026)));
  }

  void loadingCard() {
    // Status texts are shown verbatim, never interpreted.
    const QString status = QStringLiteral("Reading <b>commit</b> history… %1");
    LoadingReport card(status);
    QCOMPARE(card.status(), status);
    QVERIFY(labelTexts(card).contains(status));
    QCOMPARE(card.sizeHint().width(), 530 + 2 * 30);
    // The values follow 30 + (37 · i mod 88), so they look irregular but repeat on every run. For
    // i = 3, 111 mod 88 = 23 gives 53.
    const QList<int> heights = {30, 67, 104, 53, 90, 39, 76, 113, 62, 99, 48, 85, 34, 71,
                                108, 57, 94, 43, 80, 117, 66, 103, 52, 89, 38, 75, 112, 61};
    for (int i = 0; i < heights.size(); ++i) QCOMPARE(skeletonBarHeight(i), heights[i]);
  }

  void statusSwitchesBetweenStartPageAndCard() {
    Entrance entrance;
    QVERIFY(!entrance.showsLoading());
    entrance.setStatus(QStringLiteral("Opening repository…"));
    QVERIFY(entrance.showsLoading());
    QCOMPARE(entrance.loading()->status(), QStringLiteral("Opening repository…"));
    // Clearing the status is what brings the start page back; there is no separate call for it.
    entrance.setStatus(QString());
    QVERIFY(!entrance.showsLoading());
  }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
