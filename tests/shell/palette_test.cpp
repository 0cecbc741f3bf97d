// The palette window over a small report: what it shows while ranking, which
// ranking it keeps, the keys, and what choosing and closing leave behind.

#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "core/settings.h"
#include "shell/palette.h"
#include "shell/palette_recent.h"

namespace {

// Both hashes have the full 40 characters of a commit id, and the commits' ids in the results are
// these hashes.
Report sample() {
  Report r;
  r.Root = "/repo";
  r.Files = {File{"src/main.cpp", "b1", 10, 2}, File{"README", "b2", 5, 1}};
  r.Commits = {
      Commit{"c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2", "Ann", "Second change", "", 2, {}},
      Commit{"c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1", "Bob", "First", "", 1, {}}};
  return r;
}

// Passed to the palette as a function, which it calls again to get current inputs. Each call
// builds a new report, and sameCandidates treats that as a change even when the contents are
// equal.
PaletteInputs inputs() {
  return PaletteInputs{
      {Choice{"open", "Open Repository…", "Ctrl+O", "folder", {Destination::Open{}}},
       Choice{"demo", "Open Demo Repository", "Create sample", "square.stack.3d.up",
              {Destination::Demo{}}}},
      sample(),
      {"Ann", "Bob"}};
}

QStringList ids(const Choices& list) {
  QStringList out;
  for (const Choice& c : list) out.append(c.id);
  return out;
}

// A shown palette whose first ranking has arrived.
struct Opened {
  // Declared before the palette, which keeps a reference to it and writes the chosen item there.
  // It must be constructed first and destroyed last.
  std::optional<Choice> pending;
  CommandPalette palette{inputs, pending};

  Opened() {
    QSignalSpy ranked(&palette, &CommandPalette::ranked);
    palette.show();
    // The spy is in place before show(), so a ranking that arrives during show() is counted.
    // Waiting for a second one would then only run into the timeout.
    if (ranked.isEmpty()) ranked.wait();
  }

  // Returns once the ranking for `text` has arrived. Tests that look at the state in between call
  // setQuery themselves.
  void type(const QString& text) {
    QSignalSpy ranked(&palette, &CommandPalette::ranked);
    palette.setQuery(text);
    QVERIFY(ranked.wait());
  }

  QWidget* field() { return palette.findChild<QWidget*>("query"); }
  // Counts the rows in the list view, not results(): while a ranking is due the view is empty.
  int rowsShown() { return palette.findChild<QListView*>("rows")->model()->rowCount(); }
  QString footer() { return palette.findChild<QLabel*>("footer")->text(); }
  bool nothingShown() { return palette.findChild<QWidget*>("noResults")->isVisible(); }
};

}  // namespace

class PaletteTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test and each data row, so ids remembered by one test can't
  // reorder the rows of the next.
  void init() { Settings::shared().set("paletteRecent", QStringList()); }

  void busyUntilTheFirstRanking() {
    std::optional<Choice> pending;
    CommandPalette palette(inputs, pending);
    QSignalSpy ranked(&palette, &CommandPalette::ranked);
    palette.show();
    QVERIFY(palette.busy());
    QCOMPARE(palette.findChild<QListView*>("rows")->model()->rowCount(), 0);
    QVERIFY(!palette.findChild<QWidget*>("noResults")->isVisible());
    // Return during the first ranking must neither choose nor close, since there is no row it
    // could refer to.
    QTest::keyClick(palette.findChild<QWidget*>("query"), Qt::Key_Return);
    QVERIFY(!pending);
    QVERIFY(palette.isVisible());

    QVERIFY(ranked.wait());
    QVERIFY(!palette.busy());
    // The empty query lists the fixed items and the authors, no file or commit.
    QCOMPARE(ids(palette.results()), (QStringList{"open", "demo", "author:Ann", "author:Bob"}));
    QCOMPARE(palette.selected(), 0);
    QCOMPARE(palette.findChild<QLabel*>("footer")->text(), QString("Recent actions & commands"));
  }

  void typingHidesOldRowsUntilItsRanking() {
    Opened o;
    // Two fixed items and two authors. Files and commits join only once something is typed.
    QCOMPARE(o.rowsShown(), 4);
    QSignalSpy ranked(&o.palette, &CommandPalette::ranked);
    o.palette.setQuery("main");
    QVERIFY(o.palette.busy());
    QCOMPARE(o.rowsShown(), 0);
    // "main" has no ranking yet, so Return must not pick from the old rows, which the user no
    // longer sees.
    QTest::keyClick(o.field(), Qt::Key_Return);
    QVERIFY(!o.pending);
    QVERIFY(ranked.wait());
    QCOMPARE(o.palette.results().front().id, QString("file:src/main.cpp"));
    QCOMPARE(o.rowsShown(), int(o.palette.results().size()));
    QCOMPARE(o.footer(), QString("Best matches"));
  }

  void onlyTheNewestRankingIsShown() {
    Opened o;
    QSignalSpy ranked(&o.palette, &CommandPalette::ranked);
    // The four queries follow each other without returning to the event loop, so each of the first
    // three is replaced before its result can be delivered.
    for (const char* text : {"s", "se", "sec", "seco"}) o.palette.setQuery(text);
    QVERIFY(ranked.wait());
    QCOMPARE(*o.palette.completed(), QString("seco"));
    QCOMPARE(o.palette.results().front().title, QString("Second change"));
    QTest::qWait(50);  // let any stale result arrive; it must be dropped
    // Still one signal after the pause: the replaced rankings report nothing, not even late.
    QCOMPARE(ranked.size(), 1);
  }

  void arrowsWrapAround() {
    Opened o;
    // Four results make the last index 3. Up from 0 wraps to 3, Down from 3 wraps to 0, and one
    // more Down gives 1.
    const int last = int(o.palette.results().size()) - 1;
    QTest::keyClick(o.field(), Qt::Key_Up);
    QCOMPARE(o.palette.selected(), last);
    QTest::keyClick(o.field(), Qt::Key_Down);
    QCOMPARE(o.palette.selected(), 0);
    QTest::keyClick(o.field(), Qt::Key_Down);
    QCOMPARE(o.palette.selected(), 1);

    o.type("zzqqxx");
    QVERIFY(o.palette.results().isEmpty());
    // With no rows there is nothing to wrap around, and the selection must stay 0 rather than be
    // computed from a count of zero.
    o.palette.move(1);
    QCOMPARE(o.palette.selected(), 0);
  }

  void returnChoosesAndRemembers() {
    // "gone" matches no candidate, so it takes no row, but it stays in the stored list: choosing
    // "open" gives open, demo, gone.
    Settings::shared().set("paletteRecent", QStringList{"demo", "gone"});
    Opened o;
    // The remembered "demo" comes first; the next row is "open".
    QCOMPARE(o.palette.results().front().id, QString("demo"));
    QTest::keyClick(o.field(), Qt::Key_Down);
    QTest::keyClick(o.field(), Qt::Key_Return);
    QVERIFY(o.pending);
    QCOMPARE(o.pending->id, QString("open"));
    // Choosing closes the dialog as accepted and leaves the choice in `pending`; the palette
    // itself performs nothing here. Escape ends as rejected with `pending` empty.
    QCOMPARE(o.palette.result(), int(QDialog::Accepted));
    QVERIFY(!o.palette.isVisible());
    QCOMPARE(paletteRecent(), (QStringList{"open", "demo", "gone"}));
  }

  void escapeChoosesNothing() {
    Opened o;
    QTest::keyClick(o.field(), Qt::Key_Escape);
    QVERIFY(!o.palette.isVisible());
    QCOMPARE(o.palette.result(), int(QDialog::Rejected));
    QVERIFY(!o.pending);
    QVERIFY(paletteRecent().isEmpty());
  }

  void noResultsOnlyAfterRanking() {
    Opened o;
    QSignalSpy ranked(&o.palette, &CommandPalette::ranked);
    o.palette.setQuery("zzqqxx");
    // Checked before the event loop runs again: an empty list while ranking must not be presented
    // as "no results".
    QVERIFY(!o.nothingShown());
    QVERIFY(ranked.wait());
    QVERIFY(o.nothingShown());
    QVERIFY(o.palette.findChild<QLabel*>("noResultsTitle")->text().contains("zzqqxx"));
  }

  void blankQueryRanksRecentFirst() {
    Settings::shared().set("paletteRecent", QStringList{"file:README"});
    Opened o;
    // Spaces count as typed text for the footer and the candidates, so files and commits are
    // included, but the ranking treats them as an empty query and puts recent ids first.
    o.type("   ");
    QCOMPARE(o.footer(), QString("Best matches"));
    QCOMPARE(o.palette.results().front().id, QString("file:README"));
    // Every file and commit was a candidate: the commits follow the authors.
    QVERIFY(ids(o.palette.results()).contains(sample().Commits[1].Hash));
  }

  void typingOnFollowsChangedInputs() {
    // The palette reuses its list while the inputs stay; a new recent
    // repository must still show up on the next keystroke.
    QStringList extra;
    std::optional<Choice> pending;
    // The function captures `extra` by reference, so a path appended later is part of the inputs
    // the next time the palette asks for them.
    CommandPalette palette(
        [&] {
          PaletteInputs in = inputs();
          for (const QString& path : extra)
            in.fixed.append(
                Choice{"repo:" + path, path, path, "folder", {Destination::Recent{path}}});
          return in;
        },
        pending);
    QSignalSpy ranked(&palette, &CommandPalette::ranked);
    palette.show();
    QVERIFY(ranked.wait());
    palette.setQuery("ma");
    QVERIFY(ranked.wait());
    QVERIFY(!ids(palette.results()).contains("repo:/x/main"));
    extra.append("/x/main");
    // "mai" only extends "ma", so narrowing the previous list would seem enough, yet that list
    // lacks the new repository. Finding both it and the file shows that the candidates were
    // gathered again.
    palette.setQuery("mai");
    QVERIFY(ranked.wait());
    QVERIFY(ids(palette.results()).contains("repo:/x/main"));
    QVERIFY(ids(palette.results()).contains("file:src/main.cpp"));
  }

  void sameCandidates_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("same");
    QTest::newRow("a copy") << 0 << true;
    QTest::newRow("another author") << 1 << false;
    QTest::newRow("another fixed item") << 2 << false;
    // Equal contents are not enough: a report built a second time counts as different, while a
    // copied PaletteInputs still shares the first one and counts as the same.
    QTest::newRow("a report decoded anew") << 3 << false;
    QTest::newRow("no report") << 4 << false;
  }

  void sameCandidates() {
    QFETCH(int, change);
    QFETCH(bool, same);
    const PaletteInputs a = inputs();
    PaletteInputs b = a;
    if (change == 1) b.authors.append("Cy");
    if (change == 2) b.fixed.removeLast();
    if (change == 3) b.report = sample();
    if (change == 4) b.report.reset();
    // The leading :: is needed, because inside the class the plain name means this test slot and
    // hides the function under test.
    QCOMPARE(::sameCandidates(a, b), same);
  }

  void drawnInTheWindowsAppearance() {
    QWidget window;
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(16, 19, 24));
    // Set before the palette is created, to check what it takes over from its parent. The second
    // setPalette below checks that an open palette follows along.
    window.setPalette(dark);
    std::optional<Choice> pending;
    CommandPalette palette(inputs, pending, &window);
    QCOMPARE(palette.palette().color(QPalette::Window), QColor(16, 19, 24));
    // A change of appearance while the sheet is open reaches it too.
    dark.setColor(QPalette::Window, QColor(240, 240, 245));
    window.setPalette(dark);
    QCOMPARE(palette.palette().color(QPalette::Window), QColor(240, 240, 245));
  }

  void rememberedIds_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QStringList{} << "a" << QStringList{"a"};
    // An id already stored is moved, not added twice, so the length stays three.
    QTest::newRow("moves to the front") << QStringList{"b", "a", "c"} << "a"
                                        << QStringList{"a", "b", "c"};
    // At most six ids are kept: putting "7" in front of six pushes out "6", the last and oldest.
    QTest::newRow("seventh drops the oldest")
        << QStringList{"1", "2", "3", "4", "5", "6"} << "7"
        << QStringList{"7", "1", "2", "3", "4", "5"};
  }

  void rememberedIds() {
    QFETCH(QStringList, stored);
    QFETCH(QString, id);
    QFETCH(QStringList, expected);
    QCOMPARE(rememberedFirst(stored, id), expected);
  }
};

// Creates a full application object, which the widgets, key clicks and waits in these tests need.
QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
