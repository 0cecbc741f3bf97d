// The file timeline page on the demo repository: the file it starts with,
// the summary of README.md, the largest change, a binary and a deleted file,
// the empty and failed states, the chart's date, the list's selection and
// the entries' requests.

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "analysis/file_timeline.h"
#include "analysis/timeline_chart.h"
#include "kit/unavailable_view.h"
#include "support/demo_store.h"
#include "support/pinned.h"
#include "support/shown_texts.h"

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

// Returns false when the page has not settled within 60 seconds, which leaves time for its request
// to finish.
bool settle(FileTimeline& page) {
  QCoreApplication::processEvents();  // the page hears the store
  QSignalSpy settled(&page, &Page::settled);
  // The state is asked before waiting, because a page that settled earlier will not emit the
  // signal again and the wait would run to its end.
  return page.isSettled() || settled.wait(60000);
}

// Finds the label by its beginning, as the number varies per file. An empty result means the label
// is not shown.
QString largestText(const FileTimeline& page) {
  for (const QString& text : shownTexts(&page))
    if (text.startsWith(u"Largest change")) return text;
  return {};
}

}  // namespace

class FileTimelineTest : public QObject {
  Q_OBJECT

  Store s_;

  // The page shown on `path`, its history arrived.
  std::unique_ptr<FileTimeline> open(const QString& path, std::optional<Report> report = std::nullopt) {
    // The path is set before the page exists, so showing the page is what reacts to it.
    s_.setPath(path);
    auto page = std::make_unique<FileTimeline>(s_, report.value_or(*s_.report()));
    // A fixed size gives the list and the chart a layout that the mouse tests can aim at.
    page->resize(1000, 800);
    page->show();
    // QVERIFY returns without a value and cannot be used here, so failure travels as a null
    // pointer that callers check.
    if (!settle(*page)) return nullptr;
    return page;
  }

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }

  // The selected file needs no reset, since open() writes it for each page.
  void init() { s_.setInspector(false); }

  void startingFile_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("no selection") << "" << "README.md";
    // The choice stays within the folder here, whereas the coupling page answers "web/" with the
    // busiest file of the whole repository.
    QTest::newRow("a folder") << "web/" << "web/index.ts";
    QTest::newRow("a file") << "web/view.ts" << "web/view.ts";
    // Nothing can be chosen, and the folder path is replaced by an empty one.
    QTest::newRow("a folder without files") << "nothing/" << "";
  }
  void startingFile() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    const auto page = open(before);
    QVERIFY(page);
    QCOMPARE(s_.path(), after);
    // Choosing a starting file is not a user's selection, so the inspector stays closed.
    QVERIFY(!s_.inspector());
    // Rows are missing exactly when no file was found to show.
    QCOMPARE(page->rows().isEmpty(), after.isEmpty());
  }

  void readme() {
    const auto page = open(QStringLiteral("README.md"));
    QVERIFY(page);
    const QStringList texts = shownTexts(page.get());
    QVERIFY(texts.contains(QStringLiteral("17 revisions · 3 authors")));
    QVERIFY(texts.contains(QStringLiteral("208 lines")));
    // The size is added plus deleted lines, so it can exceed the 208 lines the file has now.
    QCOMPARE(largestText(*page), QStringLiteral("Largest change · 408 lines"));
    QCOMPARE(page->list()->model()->rowCount(), 17);
    // The summary is filled although no revision is selected; opening the page selects none.
    QVERIFY(!page->selection());
  }

  // Equal largest changes: the button picks the newest, and the list follows.
  void largestChange() {
    const auto page = open(QStringLiteral("web/state.ts"));
    QVERIFY(page);
    QCOMPARE(largestText(*page), QStringLiteral("Largest change · 2 lines"));
    // The label is itself the button, found by the exact text just read.
    childWithText<QPushButton>(page.get(), largestText(*page))->click();
    const QList<TimelineRow>& rows = page->rows();
    qsizetype newest = -1;
    // Rows run from newest to oldest, so stopping at the first match gives the newest of the equal
    // changes.
    for (qsizetype i = 0; i < rows.size() && newest < 0; ++i)
      if (rows[i].revision.Add + rows[i].revision.Del == 2) newest = i;
    QCOMPARE(page->selection(), rows[newest].revision.Hash);
    // The entry is compared by hash and not by row, because the list may hold fewer entries than
    // the page has rows.
    QCOMPARE(page->list()->currentIndex().data(TimelineModel::HashRole).toString(), rows[newest].revision.Hash);
  }

  void binary() {
    const auto page = open(QStringLiteral("icon.bin"));
    QVERIFY(page);
    const QStringList texts = shownTexts(page.get());
    // The words keep their plural form even for a count of 1.
    QVERIFY(texts.contains(QStringLiteral("1 revisions · 1 authors")));
    // A binary file has no line count, and the summary says so instead of showing 0.
    QVERIFY(texts.contains(QStringLiteral("LOC unavailable")));
    QVERIFY(!page->list()->model()->index(0, 0).data(TimelineModel::SourceRole).toBool());
  }

  void deleted() {
    const auto page = open(QStringLiteral("archived.txt"));
    QVERIFY(page);
    QAbstractItemModel* model = page->list()->model();
    QCOMPARE(model->index(0, 0).data(TimelineModel::LabelRole).toString(), QStringLiteral("Deleted"));
    // The deleting revision leaves no content behind, so its entry offers no source.
    QVERIFY(!model->index(0, 0).data(TimelineModel::SourceRole).toBool());
    QStringList renames;
    // Gathers the renames of all entries, so the test does not depend on where in the history the
    // rename stands.
    for (int i = 0; i < model->rowCount(); ++i) renames.append(model->index(i, 0).data(TimelineModel::RenameRole).toString());
    QVERIFY(renames.contains(QStringLiteral("legacy.txt → archived.txt")));
  }

  void emptyStates_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("failed");
    QTest::newRow("a path without history") << "no-such-file.txt" << "" << false;
    QTest::newRow("the engine fails") << "README.md" << "/nonexistent/repository" << true;
  }
  void emptyStates() {
    QFETCH(QString, path);
    QFETCH(QString, root);
    QFETCH(bool, failed);
    Report report = *s_.report();
    // Just the root is replaced. The report still lists README.md, so the page asks for its
    // history and the request fails.
    if (!root.isEmpty()) report.Root = root;
    const auto page = open(path, report);
    // A failed request must settle the page too, otherwise opening it would time out.
    QVERIFY(page);
    auto* empty = page->findChild<UnavailableView*>();
    QVERIFY(empty->isVisibleTo(page.get()));
    QCOMPARE(empty->title(), QStringLiteral("No file history"));
    QCOMPARE(page->failure().isEmpty(), !failed);
    // Both cases share the title; the description tells them apart by showing the failure when
    // there is one.
    QCOMPARE(empty->description(),
             failed ? page->failure() : QStringLiteral("Select a file with first-parent history."));
  }

  // A folder chosen elsewhere while the page is shown asks the engine nothing.
  void folderWhileShown() {
    const auto page = open(QStringLiteral("README.md"));
    QVERIFY(page);
    s_.setPath(QStringLiteral("web/"));
    QCoreApplication::processEvents();
    // After the events have been handled no job is running.
    QVERIFY(!page->jobs().busy());
    QVERIFY(page->rows().isEmpty());
    // The folder stays selected. Replacing it with one of its files happens on coming into view,
    // not while the page is shown.
    QCOMPARE(s_.path(), QStringLiteral("web/"));
    QVERIFY(page->findChild<UnavailableView*>()->isVisibleTo(page.get()));
  }

  void chartAndList() {
    const auto page = open(QStringLiteral("README.md"));
    QVERIFY(page);
    const TimelineRow& oldest = page->rows().last();
    // The chart hands over a date and not a revision, so a date next to the oldest commit has to
    // resolve to that commit.
    page->setSelectedDate(oldest.commit->day().addSecs(1));
    QCOMPARE(page->selection(), oldest.revision.Hash);
    // Losing the date does not clear the selection; the last revision picked remains.
    page->setSelectedDate(std::nullopt);
    QCOMPARE(page->selection(), oldest.revision.Hash);
    // The README has 17 entries, which puts the oldest at row 16.
    QCOMPARE(page->list()->currentIndex().row(), 16);

    // The pointer over the chart picks a revision too.
    TimelineChart* chart = page->chart();
    // Time runs from left to right, so a point 2 pixels from the left edge belongs to the oldest
    // revision.
    QTest::mouseMove(chart, QPoint(2, chart->height() / 2));
    QCOMPARE(page->selection(), page->rows().last().revision.Hash);

    // A click on an entry selects it.
    QListView* list = page->list();
    // visualRect() depends on the scroll position, and with row 16 current the second row could
    // lie outside the viewport.
    list->scrollToTop();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(second.left() + 40, second.top() + 10));
    QCOMPARE(page->selection(), page->rows()[1].revision.Hash);

    page->setMonthly(true);
    QVERIFY(page->monthly());
    // Grouping by month changes the chart and leaves the selected revision alone.
    QCOMPARE(page->selection(), page->rows()[1].revision.Hash);
  }

  void requests() {
    const auto page = open(QStringLiteral("README.md"));
    QVERIFY(page);
    const int root = int(page->rows().size()) - 1;  // the repository's first commit
    // The first commit has no parent, so this goes through the request that shows a commit instead
    // of comparing two.
    page->diff(root);
    QCOMPARE(s_.title(), QStringLiteral("README.md"));
    QVERIFY(s_.isPatch());
    // Title and patch flag are set at once, but the text arrives later and must be awaited before
    // it is read.
    QVERIFY(waitForDetail(s_));
    QVERIFY(s_.detail().contains(QStringLiteral("README.md")));
    page->diff(0);
    QVERIFY(s_.isPatch());
    QVERIFY(waitForDetail(s_));
    // A hunk header shows that the text really is a patch.
    QVERIFY(s_.detail().contains(u"@@"));
    page->source(0);
    // The source replaces the patch in the same detail, so the flag has to flip back.
    QVERIFY(!s_.isPatch());
    QVERIFY(waitForDetail(s_));
    // Counts lines by newlines and adds one for a last line without an ending. The result matches
    // the "208 lines" of the summary.
    QCOMPARE(s_.detail().count(u'\n') + (s_.detail().endsWith(u'\n') ? 0 : 1), 208);
    // The store outlives this page, so the title is emptied before the next request.
    s_.setTitle(QString());

    const QString hash = page->rows()[3].revision.Hash;
    page->snapshot(3);
    QCOMPARE(s_.page(), pageIndex(PageId::TimeMachine));
    // The step is the commit's position in the index, not the entry's row in this list.
    QCOMPARE(s_.step(), s_.index()->position.value(hash));
    QCOMPARE(s_.path(), QStringLiteral("README.md"));
  }
};

QTEST_MAIN(FileTimelineTest)
#include "file_timeline_test.moc"
