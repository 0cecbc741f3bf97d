// The search page over the demo and over small repositories made on the fly:
// the live modes, the engine modes and their request rules (same text,
// cancel, mode change, failure), the file pager and opening a file.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "code/history_list.h"
#include "code/search_page.h"
#include "core/runner.h"
#include "kit/spinner.h"
#include "support/demo_store.h"
#include "support/git_repo.h"

namespace {

// The spy exists before the state is checked, so a page that settles later is always noticed.
// Returns false if the page hasn't settled after 60 seconds.
bool settle(Page& page) {
  QSignalSpy spy(&page, &Page::settled);
  return page.isSettled() || spy.wait(60000);
}

// Types `text` into the field and, in an engine mode, presses Return and waits.
bool find(Search& page, Store& s, SearchMode mode, const QString& text) {
  // The mode comes first, because changing it clears the request and the hits of the search
  // before.
  page.setMode(mode);
  s.setQuery(text);
  // Lets the work queued by the new query run before the text is submitted or the caller looks at
  // the results.
  QCoreApplication::processEvents();
  // Live modes filter without the engine, so there is nothing to submit or wait for.
  if (!asksEngine(mode)) return true;
  page.submit();
  return settle(page);
}

// Holds the files of the current page only, at most 200, not every match.
QStringList shownPaths(const Search& page) {
  QStringList paths;
  for (const File& file : page.shownFiles()) paths << file.Path;
  return paths;
}

QStringList shownMessages(const Search& page) {
  QStringList messages;
  const HistoryModel* model = page.commits()->model();
  // Dereferences what commitAt() gives, so every top-level row has to stand for a commit.
  for (int row = 0; row < model->rowCount(); ++row) messages << model->commitAt(model->index(row, 0))->Message;
  return messages;
}

qsizetype shownCount(const Search& page) {
  // For files this is the length of the shown page; for commits it is the count kept by the
  // paging, not the number of rows.
  return listsFiles(page.mode()) ? page.shownFiles().size() : page.commits()->paging().count;
}

// A repository of four commits: two files deleted together, a text added and removed.
QString makeHistory(const QString& dir) {
  // The folder must exist before git can run in it. Each later step builds on the commit before,
  // so their order fixes the history that the tests expect.
  QDir().mkpath(dir);
  // Naming the branch keeps the result independent of the default branch set in the user's git
  // configuration.
  git(dir, {"init", "-q", "-b", "main"});
  writeFile(dir + "/a.txt", "alpha\n");
  writeFile(dir + "/old/one.txt", "one\n");
  // A second file in the same folder makes one commit delete two paths, which lets a test check
  // that the commit is listed once.
  writeFile(dir + "/old/two.txt", "two\n");
  git(dir, {"add", "-A"});
  git(dir, {"commit", "-qm", "Start"});
  git(dir, {"rm", "-rq", "old"});
  git(dir, {"commit", "-qm", "Drop old"});
  // The word goes from none to one here and back to none in the next commit, so exactly two
  // commits change its count.
  writeFile(dir + "/a.txt", "alpha\nneedle\n");
  git(dir, {"commit", "-qam", "Add needle"});
  writeFile(dir + "/a.txt", "alpha\n");
  git(dir, {"commit", "-qam", "Remove needle"});
  // Resolves symbolic links, which a temporary folder's path may contain. canonicalPath() is empty
  // for a path that doesn't exist, so the folder has to be made first.
  return QDir(dir).canonicalPath();
}

}  // namespace

// One store, loaded with the demo once, serves all the tests. init() clears the query and the
// error before each test and data row but not the title, so tests that open a file clear the title
// themselves.
class SearchTest : public QObject {
  Q_OBJECT

  Store s;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s)); }
  void init() {
    s.setQuery(QString());
    s.setError(QString());
  }

  void liveModesOnTheDemo_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("count");
    // Data functions run after initTestCase(), so the demo's report is already loaded here.
    const QString tip = s.report()->Tip.left(7);
    // An id of digits alone is the same in capitals and is still found, while one with a letter
    // isn't: 1234567 would give 1 and 12a4567 would give 0. The expected count depends on which
    // kind the tip has.
    const bool letter = tip.toUpper() != tip;
    QTest::newRow("every file") << int(SearchMode::FileNames) << QString() << 17;
    QTest::newRow("a folder") << int(SearchMode::FileNames) << u"web/"_qs << 5;
    QTest::newRow("a folder in capitals") << int(SearchMode::FileNames) << u"WEB/"_qs << 5;
    QTest::newRow("every commit") << int(SearchMode::Messages) << QString() << 140;
    QTest::newRow("a message") << int(SearchMode::Messages) << u"iteration 14"_qs << 2;
    QTest::newRow("a message in capitals") << int(SearchMode::Messages) << u"ITERATION 14"_qs << 2;
    QTest::newRow("the tip's id") << int(SearchMode::Messages) << tip << 1;
    QTest::newRow("the tip's id in capitals") << int(SearchMode::Messages) << tip.toUpper() << (letter ? 0 : 1);
  }
  void liveModesOnTheDemo() {
    QFETCH(int, mode);
    QFETCH(QString, query);
    Search page(s, *s.report());
    QVERIFY(find(page, s, SearchMode(mode), query));
    QTEST(int(shownCount(page)), "count");
    // isVisibleTo() asks whether the button would show if the page did; the page itself is never
    // shown here.
    QVERIFY(!page.searchButton()->isVisibleTo(&page));
    // Return sets the request but asks the engine nothing.
    page.submit();
    QCOMPARE(page.request(), query);
    QVERIFY(!page.busy());
    // No task at all, not even a finished one, shows that the engine was left alone.
    QVERIFY(!page.searches().task());
  }

  void engineModesOnTheDemo_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("code") << int(SearchMode::CurrentCode) << u"package"_qs
                          << QStringList{"api/routes.go", "api/server.go", "core/model.go"};
    QTest::newRow("code, non-ASCII") << int(SearchMode::CurrentCode) << u"日本語"_qs << QStringList{"日本語 notes.md"};
    // Code search minds the case, unlike the live filters, so capitals find nothing here.
    QTest::newRow("code, other case") << int(SearchMode::CurrentCode) << u"PACKAGE"_qs << QStringList{};
    QTest::newRow("deleted") << int(SearchMode::DeletedPaths) << u"archived"_qs
                             << QStringList{"Update README.md \u00b7 iteration 55"};
    QTest::newRow("deleted, none") << int(SearchMode::DeletedPaths) << u"legacy"_qs << QStringList{};
    QTest::newRow("count changes") << int(SearchMode::Changes) << u"stateVersion"_qs
                                   << QStringList{"Update Sources/DuzezTests.swift \u00b7 iteration 1"};
  }
  void engineModesOnTheDemo() {
    QFETCH(int, mode);
    QFETCH(QString, query);
    Search page(s, *s.report());
    QVERIFY(find(page, s, SearchMode(mode), query));
    QCOMPARE(s.error(), QString());
    QTEST(listsFiles(page.mode()) ? shownPaths(page) : shownMessages(page), "shown");
    // The note belongs to the Changes mode alone.
    QCOMPARE(page.note()->isVisibleTo(&page), page.mode() == SearchMode::Changes);
    QCOMPARE(page.searchButton()->text(), u"Search"_qs);
  }

  void opensAFoundFile() {
    Search page(s, *s.report());
    QVERIFY(find(page, s, SearchMode::CurrentCode, u"日本語"_qs));
    // The engine answers with paths only, so the line count shows that the hit was matched to the
    // file's record in the report.
    QCOMPARE(page.shownFiles().first().Lines, 101);
    page.openFile(0);
    QCOMPARE(s.path(), u"日本語 notes.md"_qs);
    QCOMPARE(s.title(), u"日本語 notes.md"_qs);
    // The text arrives after openFile() has returned, so it can be checked only after this wait.
    QVERIFY(waitForDetail(s));
    QVERIFY(s.detail().contains(u"日本語"_qs));
    s.setTitle(QString());
  }

  // A click, a double click or Return on a file row asks for its text once.
  void opensAFileOncePerGesture_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("click") << u"click"_qs;
    QTest::newRow("double click") << u"double click"_qs;
    QTest::newRow("return") << u"return"_qs;
  }
  void opensAFileOncePerGesture() {
    QFETCH(QString, gesture);
    Search page(s, *s.report());
    // The page needs a size and an exposed window before the first row has a real position to
    // click at.
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QListView* list = page.fileList();
    const QModelIndex first = list->model()->index(0, 0);
    const QPoint at = list->visualRect(first).center();
    // Each request for a file sets the title, so counting its changes counts the requests. The spy
    // starts after the page is shown and sees only the gesture.
    QSignalSpy asked(&s, &Store::titleChanged);
    if (gesture == u"click") {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else if (gesture == u"double click") {
      // A real double click begins with a single click, so the list gets both, and together they
      // may ask only once.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
      // Return acts on the current row, so one has to be chosen first. Choosing it must not count
      // as a request, or the total would be 2.
      list->setCurrentIndex(first);
      QTest::keyClick(list, Qt::Key_Return);
    }
    QCOMPARE(asked.size(), 1);
    QCOMPARE(s.title(), page.shownFiles().first().Path);
    QVERIFY(waitForDetail(s));
    s.setTitle(QString());
  }

  void keysEngineSearchesByTheirText() {
    // Declared before the page, so it is destroyed after it and the repository lasts as long as
    // the page.
    QTemporaryDir home;
    const QString root = makeHistory(home.filePath("repo"));
    const Report report = fetch({"overview", root, QString()});
    Search page(s, report);

    // A path deleted together with another names the commit twice: listed once.
    QVERIFY(find(page, s, SearchMode::DeletedPaths, u"old/"_qs));
    QCOMPARE(shownMessages(page), QStringList{"Drop old"});
    const std::optional<Task> first = page.searches().task();

    // The same text again, by Return or the button, starts nothing.
    QSignalSpy started(&page.searches(), &JobTracker::started);
    page.submit();
    page.pressSearchButton();
    QCOMPARE(started.count(), 0);
    QVERIFY(!page.busy());

    // An empty query starts nothing and keeps the hits.
    s.setQuery(QString());
    QCoreApplication::processEvents();
    page.pressSearchButton();
    QCOMPARE(started.count(), 0);
    QCOMPARE(shownMessages(page), QStringList{"Drop old"});

    // A failure goes to the alert and keeps the hits.
    QVERIFY(QDir(root).rename(".git", "moved"));
    // A new text is needed, because the same one would start nothing and the failure would never
    // happen.
    s.setQuery(u"one"_qs);
    QCoreApplication::processEvents();
    page.submit();
    QVERIFY(settle(page));
    // Put back at once, since the searches further down use the same repository.
    QVERIFY(QDir(root).rename("moved", ".git"));
    QVERIFY(!s.error().isEmpty());
    QCOMPARE(shownMessages(page), QStringList{"Drop old"});
    QVERIFY(!page.busy());

    // A mode change forgets request and hits.
    page.setMode(SearchMode::Changes);
    QCOMPARE(page.request(), QString());
    QVERIFY(page.hits().isEmpty());
    QVERIFY(shownMessages(page).isEmpty());
    QVERIFY(find(page, s, SearchMode::Changes, u"needle"_qs));
    // Newest first: one commit takes the word from one to none, the other from none to one.
    QCOMPARE(shownMessages(page), (QStringList{"Remove needle", "Add needle"}));
    QVERIFY(find(page, s, SearchMode::CurrentCode, u"alpha"_qs));
    QCOMPARE(shownPaths(page), QStringList{"a.txt"});
    // Leaving a mode and coming back also clears the hits, so the earlier find of a.txt must not
    // return.
    page.setMode(SearchMode::FileNames);
    page.setMode(SearchMode::CurrentCode);
    QVERIFY(page.shownFiles().isEmpty());
  }

  void cancelKeepsTheHitsAndSaysNothing() {
    QTemporaryDir home;
    const QString root = makeHistory(home.filePath("repo"));
    const Report report = fetch({"overview", root, QString()});
    Search page(s, report);
    page.show();
    QVERIFY(find(page, s, SearchMode::Changes, u"needle"_qs));
    // A copy, so it can be compared with the page's hits after the cancelled search.
    const QSet<QString> before = page.hits();

    s.setQuery(u"alpha"_qs);
    QCoreApplication::processEvents();
    page.submit();
    // Checked without running the event loop in between, so the answer can't have been handled yet
    // and the page must still be busy.
    QVERIFY(page.busy());
    QCOMPARE(page.searchButton()->text(), u"Cancel"_qs);
    QVERIFY(page.spinner()->isVisible());
    // Kept from before the cancel, so the test can still ask this very task whether it was
    // cancelled.
    const std::optional<Task> running = page.searches().task();
    // While a search runs, the same button cancels it instead of starting one.
    page.pressSearchButton();
    QVERIFY(!page.busy());
    QVERIFY(running->isCancelled());
    QVERIFY(!page.spinner()->isVisible());
    QCOMPARE(page.searchButton()->text(), u"Search"_qs);
    // Gives a late answer the chance to arrive before the test checks that neither hits nor error
    // have changed.
    s.drain();
    QCoreApplication::processEvents();
    QCOMPARE(page.hits(), before);
    QCOMPARE(s.error(), QString());

    // The emptied request lets the same text run again.
    page.submit();
    QVERIFY(page.busy());
    QVERIFY(settle(page));
  }

  void pagesTheFiles() {
    // A copy, so that replacing the files leaves the report shared by the other tests alone.
    Report report = *s.report();
    report.Files.clear();
    // One file more than a page of 200 holds. Padding to three digits makes text order equal
    // number order, so the second page holds just f200.txt.
    for (int n = 0; n < 201; ++n) report.Files.append(File{QStringLiteral("f%1.txt").arg(n, 3, 10, QChar(u'0')), {}, 1, 1});
    Search page(s, report);
    page.show();
    QVERIFY(page.pager()->isVisible());
    QCOMPARE(page.pagerText()->text(), u"Page 1 of 2 \u00b7 201 files"_qs);
    QVERIFY(!page.previousButton()->isEnabled());
    QTest::mouseClick(page.nextButton(), Qt::LeftButton);
    QCOMPARE(page.pagerText()->text(), u"Page 2 of 2 \u00b7 201 files"_qs);
    QCOMPARE(shownPaths(page), QStringList{"f200.txt"});
    QVERIFY(!page.nextButton()->isEnabled());
    // Typing returns to the first page.
    QTest::keyClick(page.field(), Qt::Key_F);
    QCoreApplication::processEvents();
    // Every name contains the typed f, so all 201 files still match and only the page number
    // changes.
    QCOMPARE(page.pagerText()->text(), u"Page 1 of 2 \u00b7 201 files"_qs);
    QCOMPARE(shownPaths(page).size(), 200);
    s.setQuery(u"f00"_qs);
    QCoreApplication::processEvents();
    QVERIFY(!page.pager()->isVisible());
    // Only f000 to f009 contain f00; ten files fit on one page, so the pager is hidden.
    QCOMPARE(shownPaths(page).size(), 10);
  }
};

// The tests create widgets, so they need a full QApplication rather than the guiless main.
QTEST_MAIN(SearchTest)
#include "search_test.moc"
