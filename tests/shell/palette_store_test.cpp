// The palette over the demo repository with the real store and engine: the
// items it offers, and what performing a choice does once the sheet is gone.

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "shell/choices.h"
#include "core/settings.h"
#include "core/store.h"
#include "shell/palette.h"
#include "shell/palette_recent.h"
#include "shell/palette_sheet.h"

namespace {

// The main window's palette sheet over a bare window.
struct Window {
  // Declaration order matters: the sheet is built from the store and the window's address, so both
  // must come before it. On destruction the sheet goes first, while its window still exists.
  Store& store;
  QWidget window;
  PaletteSheet sheet{store, &window};

  explicit Window(Store& s) : store(s) { window.show(); }

  // Opens the palette, types `text`, moves `moves` rows, then presses `key`.
  void use(const QString& text, int moves, Qt::Key key) {
    // Raising the flag creates the palette before the call returns, so it can be fetched on the
    // next line.
    store.setPaletteOpen(true);
    CommandPalette* palette = sheet.palette();
    QVERIFY(palette && palette->isVisible());
    // The first ranking, for the empty query, is awaited before typing. Otherwise the wait after
    // setQuery could end on the wrong ranking.
    QSignalSpy ranked(palette, &CommandPalette::ranked);
    QVERIFY(ranked.wait());
    if (!text.isEmpty()) {
      palette->setQuery(text);
      QVERIFY(ranked.wait());
    }
    QWidget* field = palette->findChild<QWidget*>("query");
    for (int i = 0; i < moves; ++i) QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, key);
    // By the time the key press returns, the sheet is gone, the flag is down and the pending
    // choice has been taken, so callers can check its effects at once. A failed check here leaves
    // only use(); the calling test runs on.
    QVERIFY(!sheet.palette());
    QVERIFY(!store.paletteOpen());
    QVERIFY(!sheet.pending());
  }
};

}  // namespace

// The tests share one loaded store and run in declaration order, so each sets the state it depends
// on, and some reset what they changed.
class PaletteStoreTest : public QObject {
  Q_OBJECT

  Store* store_ = nullptr;

 private slots:
  void initTestCase() {
    // Clears lists kept from earlier runs before the store exists, because remembered ids would
    // change the order of the palette's rows.
    Settings::shared().set("recent", QStringList());
    Settings::shared().set("paletteRecent", QStringList());
    store_ = new Store;
    store_->load("");
    // Loading finishes in the background; drain() waits for it, so the report can be checked right
    // after.
    store_->drain();
    QVERIFY2(store_->report(), qPrintable(store_->error()));
  }

  void cleanupTestCase() { delete store_; }

  void choosesAFileAndOpensTheInspector() {
    Store& s = *store_;
    // Starts with the inspector closed, so that finding it open proves the choice opened it.
    s.setInspector(false);
    Window window(s);
    window.use("Duzez.swift", 0, Qt::Key_Return);
    QCOMPARE(s.path(), QString("Sources/Duzez.swift"));
    QVERIFY(s.inspector());
    QCOMPARE(s.title(), QString("Sources/Duzez.swift"));
    QVERIFY(!s.isPatch());
    // Path and title change at once, but the file's text arrives later, so detail() is read only
    // after draining.
    s.drain();
    QVERIFY(s.detail().contains("Sources/Duzez.swift revision"));
    QCOMPARE(paletteRecent().front(), QString("file:Sources/Duzez.swift"));
  }

  void movesToAPeriod() {
    Store& s = *store_;
    Window window(s);
    // "Last 7 days" ranks first, "Last 30 days" next.
    window.use("Last", 1, Qt::Key_Return);
    QCOMPARE(s.days(), 30);
    // Puts the period back for the tests that follow on the same store.
    s.setDays(0);
  }

  void choosesAPageAndClearsTheAuthorFilter() {
    Store& s = *store_;
    // Sets a filter first, since an already empty one would not show that choosing a page clears
    // it.
    s.setAuthorFilter("Someone");
    Window window(s);
    window.use("Hotspots", 0, Qt::Key_Return);
    QCOMPARE(s.page(), 3);
    QCOMPARE(s.authorFilter(), QString());
  }

  void choosesAnAuthor() {
    Store& s = *store_;
    const QString author = s.report()->Commits.front().Author;
    Window window(s);
    window.use(author, 0, Qt::Key_Return);
    QCOMPARE(s.authorFilter(), author);
    QCOMPARE(s.page(), 5);
  }

  void choosesACommitByItsId() {
    Store& s = *store_;
    const Commit commit = s.report()->Commits.back();
    Window window(s);
    // Eight leading characters are enough for the id rule, which puts the commit in the first row.
    // The last commit is used, so merely opening the newest one would fail.
    window.use(commit.Hash.left(8), 0, Qt::Key_Return);
    QCOMPARE(s.title(), commit.Message);
    QVERIFY(s.isPatch());
    s.drain();
    QVERIFY(s.detail().contains(commit.Hash));
  }

  void escapePerformsNothing() {
    Store& s = *store_;
    s.setPage(PageId::Overview);
    s.setTitle("");
    // Taken before the palette opens: Escape must leave the remembered list as it was, not only
    // the page and title.
    const QStringList remembered = paletteRecent();
    Window window(s);
    window.use("Hotspots", 0, Qt::Key_Escape);
    QCOMPARE(s.page(), 0);
    QCOMPARE(s.title(), QString());
    QCOMPARE(paletteRecent(), remembered);
  }

  void closingTheFlagClosesTheSheetWithoutAChoice() {
    Store& s = *store_;
    s.setPage(PageId::Overview);
    Window window(s);
    s.setPaletteOpen(true);
    // A QPointer becomes null when the palette is deleted, so it never dangles after the flag
    // closes the sheet.
    QPointer<CommandPalette> palette = window.sheet.palette();
    QVERIFY(palette && palette->isVisible());
    palette->setQuery("Hotspots");
    // Closes while the ranking for "Hotspots" is still due, which must not lead to a choice.
    s.setPaletteOpen(false);
    QVERIFY(!window.sheet.palette());
    QCOMPARE(s.page(), 0);
    // The next opening starts afresh.
    s.setPaletteOpen(true);
    QVERIFY(window.sheet.palette() && window.sheet.palette()->query().isEmpty());
    s.setPaletteOpen(false);
  }

  void sourceReadsTheSelectionWhenPerformed() {
    Store& s = *store_;
    s.setPath("Sources/Duzez.swift");
    // Keeps the whole list alive, because `source` is an iterator into it. The choice is made
    // while one file is selected and performed under other selections.
    const Choices fixed = choices(s);
    const auto source = std::find_if(fixed.begin(), fixed.end(),
                                     [](const Choice& c) { return c.id == "source"; });
    QVERIFY(source != fixed.end());
    s.setTitle("");
    // With a path that is not in the report, performing does nothing and the title stays empty.
    // With README.md the same choice opens that file, so the path is read when performing.
    s.setPath("no/such/file");
    perform(s, *source);
    QCOMPARE(s.title(), QString());
    s.setPath("README.md");
    perform(s, *source);
    QCOMPARE(s.title(), QString("README.md"));
    s.drain();
    s.setTitle("");
  }

  void refreshOnADetachedHeadSendsNoBranch() {
    Store& s = *store_;
    // Copied, because load() replaces the report it comes from.
    const QString root = s.report()->Root;
    QProcess git;
    git.setWorkingDirectory(root);
    git.start("/usr/bin/git", {"checkout", "-q", "--detach"});
    QVERIFY(git.waitForFinished() && git.exitCode() == 0);
    s.load(root);
    s.drain();
    // "Detached HEAD" is a label, not a branch git could resolve. Refreshing without an error
    // shows that the label is not passed on as one.
    QCOMPARE(s.report()->Branch, QString("Detached HEAD"));
    perform(s, Choice{"refresh", {}, {}, {}, {Destination::Refresh{}}});
    s.drain();
    QCOMPARE(s.error(), QString());
    QCOMPARE(s.report()->Branch, QString("Detached HEAD"));
  }

  void withoutAReportReportActionsDoNothing() {
    Store empty;
    // The file and commit are real entries borrowed from the loaded store, so only the missing
    // report in `empty` can stop the actions.
    const Report& r = *store_->report();
    for (const Destination& action :
         {Destination{Destination::File{r.Files.front()}},
          Destination{Destination::Commit{r.Commits.front()}}, Destination{Destination::Refresh{}},
          Destination{Destination::Source{}}}) {
      perform(empty, Choice{"x", {}, {}, {}, action});
      QCOMPARE(empty.title(), QString());
      QCOMPARE(empty.status(), QString());
      QCOMPARE(empty.path(), QString());
    }
    // Without a report the palette lists only the fixed commands and repositories.
    QCOMPARE(choices(empty).size(), 2 + empty.recent().size());
  }
};

QTEST_MAIN(PaletteStoreTest)
#include "palette_store_test.moc"
