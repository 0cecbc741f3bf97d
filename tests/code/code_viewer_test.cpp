// The reader over real texts: the demo repository's README and tip patch in
// both modes (rows, pairs, spans, finds), find with its counter and
// wrap-around, the size limits shared by every open reader, a split switch
// while a long patch is parsed, the first match centred, mouse selection
// that copies code only, and the reader's own keys.

#include <QApplication>
#include <QFontMetricsF>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "core/code_rows.h"
#include "core/highlight.h"
#include "core/settings.h"
#include "core/thread_pools.h"
#include "kit/code_rows_view.h"
#include "kit/code_viewer.h"
#include "kit/spinner.h"

namespace {

// Milliseconds. This is a ceiling and not a delay: the waits that use it return as soon as the
// process ends or the signal arrives, so a large value costs time only when something fails.
constexpr int wait = 60000;

// Runs the program named by TESSARY_PATH to its end and returns what it wrote to standard output.
// The exit code and standard error are not looked at; initTestCase checks the results for
// emptiness instead.
QByteArray tessary(const QStringList& arguments) {
  QProcess engine;
  engine.start(QStringLiteral(TESSARY_PATH), arguments);
  engine.waitForFinished(wait);
  return engine.readAllStandardOutput();
}

// Reads the "Text" member of the last line of output, so lines printed before it are ignored.
// Trimming comes first, because a final newline would otherwise make the last piece empty.
// Anything that is not an object with a string there gives an empty string.
QString text(const QByteArray& json) {
  return QJsonDocument::fromJson(json.trimmed().split('\n').last()).object().value("Text").toString();
}

// Waits for the rows only while a build is under way: once it has finished no further signal is
// due, and waiting would run to the limit. A QVERIFY that fails in here records the failure but
// returns only from this helper, so the calling test carries on.
void built(CodeViewer& viewer) {
  if (viewer.loading()) {
    QSignalSpy done(&viewer, &CodeViewer::built);
    QVERIFY(done.wait(wait));
  }
}

// Types the find text and waits for its matches.
void find(CodeViewer& viewer, const QString& query) {
  // QSignalSpy::wait counts only signals that arrive while it runs, so this relies on the search
  // answering through the event loop and not inside setText. The query must also differ from the
  // text already in the field, since QLineEdit reports no change otherwise.
  QSignalSpy done(&viewer, &CodeViewer::searched);
  viewer.findField()->setText(query);
  QVERIFY(done.wait(wait));
}

// Writes the shared setting and not a property of one reader. It therefore also reaches readers
// that already exist, which switchWhileParsing depends on.
void setSplit(bool split) { Settings::shared().set("splitDiff", split); }

}  // namespace

// The two demo texts are fetched once and then only read, while each test builds its own readers
// on the stack. What the tests do share is the settings object, which init puts back before each
// of them.
class CodeViewerTest : public QObject {
  Q_OBJECT

  QString root_;
  // README.md as stored in the demo's HEAD commit, shown as plain text.
  QString readme_;
  // The patch of the demo's HEAD commit, long enough to hold paired, added and header rows.
  QString tipPatch_;

 private slots:
  void initTestCase() {
    // Must run before anything asks QStandardPaths for a location, so that the lookups give the
    // test directories and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    root_ = QString::fromUtf8(tessary({"demo"})).trimmed();
    QVERIFY(!root_.isEmpty());
    QProcess git;
    git.setWorkingDirectory(root_);
    git.start("/usr/bin/git", {"rev-parse", "HEAD"});
    QVERIFY(git.waitForFinished(wait));
    const QString tip = QString::fromUtf8(git.readAllStandardOutput()).trimmed();
    // The form "HEAD:README.md" resolves to the id of the file's blob, not of a commit, and that
    // id is what the source command is given below.
    git.start("/usr/bin/git", {"rev-parse", "HEAD:README.md"});
    QVERIFY(git.waitForFinished(wait));
    const QString blob = QString::fromUtf8(git.readAllStandardOutput()).trimmed();
    readme_ = text(tessary({"source", root_, blob}));
    tipPatch_ = text(tessary({"show", root_, tip, ""}));
    QVERIFY(!readme_.isEmpty() && !tipPatch_.isEmpty());
  }

  // Runs before every test function and every data row. Without it a test would inherit what the
  // last one left behind: demoTipPatch ends in unified mode and sizeLimits ends at another size.
  void init() {
    Settings::shared().set("readerSize", 13);
    setSplit(true);
  }

  void demoReadme() {
    CodeViewer viewer(readme_, false);
    viewer.resize(900, 600);
    viewer.show();
    built(viewer);
    QCOMPARE(viewer.rows().size(), 208);
    CodeColors colours;
    // A colour chosen to be recognisable, so the comparison below proves that the format took it
    // from this palette.
    colours.secondary = QColor(1, 2, 3);
    for (int i = 0; i < 208; ++i) {
      const CodeLine& line = *viewer.rows()[i].left;
      QCOMPARE(line.number, i + 1);
      QCOMPARE(line.text, "// README.md revision 135");
      QCOMPARE(line.sign, QString());
      const Highlighted h = highlighted(line, QString(), false, colours);
      // One format as long as the line means the whole line is coloured as a comment, with no
      // second piece for the number in it.
      QCOMPARE(h.formats.size(), 1);
      QCOMPARE(h.formats[0].length, line.text.size());
      QCOMPARE(h.formats[0].format.foreground().color(), colours.secondary);
    }
    // Plain text: no picker, no column titles.
    QVERIFY(!viewer.splitButton()->isVisibleTo(&viewer));
    QVERIFY(!viewer.columnTitles()->isVisibleTo(&viewer));
    QVERIFY(!viewer.spinner()->isVisibleTo(&viewer));
  }

  void demoTipPatch() {
    CodeViewer viewer(tipPatch_, true);
    viewer.resize(1000, 600);
    viewer.show();
    built(viewer);
    QVERIFY(viewer.columnTitles()->isVisibleTo(&viewer));
    // Split mode has 209 rows and unified mode, further down, 389. The difference of 180 is the
    // number of removed lines that share a row with an added one.
    QCOMPARE(viewer.rows().size(), 209);
    QCOMPARE(std::count_if(viewer.rows().begin(), viewer.rows().end(), [](const CodeRow& r) { return r.header; }),
             20);
    const CodeRow& pair = viewer.rows()[16];
    // Spans are zero-based with the end left out. In "export const version = 132" the digits sit
    // at 23, 24 and 25; the "1" is common to both lines, so only "32" and "40", at 24 up to 26,
    // are marked.
    QCOMPARE(*pair.left, (CodeLine{2, "export const version = 132", removedSign(), Span{24, 26}}));
    QCOMPARE(*pair.right, (CodeLine{2, "export const version = 140", addedSign(), Span{24, 26}}));
    find(viewer, "revision 140");
    QCOMPARE(viewer.matches().size(), 186);
    QCOMPARE(viewer.counter()->text(), "1/186");
    find(viewer, "version");
    // A match is a row and not an occurrence: "version" stands on both sides of two paired rows
    // and counts twice here, but four times in unified mode, where each side has its own row.
    // "revision 140" gives 186 in both modes.
    QCOMPARE(viewer.matches().size(), 2);

    // Unified, with the same find text searched again.
    QSignalSpy searched(&viewer, &CodeViewer::searched);
    QTest::mouseClick(viewer.unifiedButton(), Qt::LeftButton);
    QCOMPARE(Settings::shared().flag("splitDiff"), false);
    QVERIFY(viewer.rows().isEmpty());  // dropped at once, built again
    // Nobody types here. The reader repeats the search for "version" by itself once the unified
    // rows are ready.
    QVERIFY(searched.wait(wait));
    QCOMPARE(viewer.rows().size(), 389);
    QVERIFY(!viewer.columnTitles()->isVisibleTo(&viewer));
    QCOMPARE(viewer.matches().size(), 4);
    find(viewer, "revision 140");
    QCOMPARE(viewer.matches().size(), 186);
    QCOMPARE(viewer.counter()->text(), "1/186");
  }

  void findAndWrap() {
    CodeViewer viewer(tipPatch_, true);
    viewer.show();
    built(viewer);
    find(viewer, "zzz");
    QCOMPARE(viewer.counter()->text(), "0");
    QVERIFY(!viewer.previousButton()->isEnabled() && !viewer.nextButton()->isEnabled());
    // Return with no matches must leave the position alone: the active index stays 0 while
    // current() has no row to give.
    QTest::keyClick(viewer.findField(), Qt::Key_Return);
    QCOMPARE(viewer.active(), 0);
    QCOMPARE(viewer.current(), std::nullopt);

    find(viewer, "VERSION");  // without case
    // Matches are row indexes in ascending order, and current() returns the row, while the counter
    // shows the one-based position among them.
    QCOMPARE(viewer.matches(), (QList<int>{16, 208}));
    QCOMPARE(viewer.current(), 16);
    QTest::mouseClick(viewer.previousButton(), Qt::LeftButton);  // first to last
    QCOMPARE(viewer.counter()->text(), "2/2");
    QCOMPARE(viewer.current(), 208);
    QTest::keyClick(viewer.findField(), Qt::Key_Return);  // last to first
    QCOMPARE(viewer.counter()->text(), "1/2");
    QTest::mouseClick(viewer.nextButton(), Qt::LeftButton);
    QCOMPARE(viewer.current(), 208);

    QTest::mouseClick(viewer.clearButton(), Qt::LeftButton);
    QCOMPARE(viewer.query(), QString());
    QCOMPARE(viewer.findField()->text(), QString());
    QVERIFY(viewer.matches().isEmpty());
    QVERIFY(!viewer.counter()->isVisibleTo(&viewer) && !viewer.clearButton()->isVisibleTo(&viewer));
  }

  // The commands stop at 10 and 24; every open reader follows at once.
  void sizeLimits_data() {
    // The expected columns follow from the size: in these rows the number column is 3.5 times the
    // size (13 gives 45.5) and the least row height is the size plus 6 (13 gives 19).
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("larger");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("numbers");
    QTest::addColumn<int>("row");
    // Two presses from 11 would reach 9 without the limit. The first gives 10 and the second
    // changes nothing.
    QTest::newRow("smaller stops at 10") << 11 << false << 10 << 35.0 << 16;
    QTest::newRow("larger stops at 24") << 23 << true << 24 << 84.0 << 30;
    QTest::newRow("default") << 15 << false << 13 << 45.5 << 19;
  }

  void sizeLimits() {
    QFETCH(int, start);
    QFETCH(bool, larger);
    QFETCH(int, size);
    QFETCH(double, numbers);
    QFETCH(int, row);
    Settings::shared().set("readerSize", start);
    CodeViewer viewer("a\nb", false);
    // This reader is neither shown nor clicked, so it can only get the new size through the shared
    // setting.
    CodeViewer other("c", false);
    viewer.show();
    built(viewer);
    for (int press = 0; press < 2; ++press)
      QTest::mouseClick(larger ? viewer.largerButton() : viewer.smallerButton(), Qt::LeftButton);
    QCOMPARE(Settings::shared().number("readerSize"), size);
    for (const CodeViewer* reader : {&viewer, &other}) {
      QCOMPARE(reader->size(), size);
      QCOMPARE(reader->rowsView()->numberWidth(), numbers);
      QCOMPARE(reader->rowsView()->numberFont().pixelSize(), size - 2);
      QCOMPARE(reader->rowsView()->minimumRowHeight(), row);
    }
    QVERIFY(viewer.rowsView()->rowHeight(0) >= row);
  }

  // The reader's keys act where the focus is inside it.
  void keys() {
    CodeViewer viewer("x", false);
    viewer.show();
    // Keyboard focus needs an active window; without this wait focusWidget() below could be null.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    built(viewer);
    viewer.rowsView()->setFocus();
    // The plain equals key is used, so enlarging works without Shift.
    QTest::keyClick(viewer.rowsView(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(viewer.size(), 14);
    QTest::keyClick(viewer.rowsView(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(viewer.size(), 13);
    QTest::keyClick(viewer.rowsView(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), viewer.findField());
  }

  // Switching while a long patch is parsed drops that parse; only the new rows show.
  void switchWhileParsing() {
    QString patch = "diff --git a/f b/f\n@@ -1,100000 +1,100000 @@\n";
    for (int i = 0; i < 100000; ++i) patch += QStringLiteral("-old %1\n+new %1\n").arg(i);
    CodeViewer viewer(patch, true);
    QSignalSpy done(&viewer, &CodeViewer::built);
    // Sent before the event loop has run, so the first parse cannot have delivered its result yet
    // and is still the one to be dropped.
    setSplit(false);
    QVERIFY(done.wait(wait));
    // The dropped parse may still be running when the new rows arrive. Draining the pool and then
    // the event queue gives a late result its chance to show up; only after that does a count of
    // one prove anything.
    threadPool(Pool::Compute).waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(done.size(), 1);
    QCOMPARE(viewer.split(), false);
    // Two header rows plus 200000 changed lines.
    QCOMPARE(viewer.rows().size(), 200002);
    QCOMPARE(viewer.rows()[2].left->sign, removedSign());
    // The patch alternates removed and added lines, but the rows do not: within one run of changes
    // all removed lines come first, at 2 to 100001, and the added ones start at 100002.
    QCOMPARE(viewer.rows()[100002].left->sign, addedSign());
  }

  // A find typed while the rows build runs once they are ready; its first match is centred.
  void firstMatchCentred() {
    QStringList lines;
    for (int i = 0; i < 600; ++i) lines << (i == 400 ? "the needle" : QStringLiteral("hay %1").arg(i));
    CodeViewer viewer(lines.join('\n'), false);
    viewer.resize(700, 500);
    viewer.show();
    QSignalSpy searched(&viewer, &CodeViewer::searched);
    viewer.findField()->setText("NEEDLE");
    // Shows that the text was typed before any rows existed, which is the case under test.
    QVERIFY(viewer.rows().isEmpty());
    QVERIFY(searched.wait(wait));
    QCOMPARE(viewer.current(), 400);
    const QRect row = viewer.rowsView()->rowRect(400);
    // Centring is exact only to within a row, so a distance of one row height from the middle is
    // accepted.
    QVERIFY(qAbs(row.center().y() - viewer.rowsView()->viewport()->height() / 2) <= row.height());
    // A new text keeps the find text and searches it again.
    viewer.setContent("needle\nneedles", false);
    QCOMPARE(viewer.query(), "NEEDLE");
    QVERIFY(searched.wait(wait));
    QCOMPARE(viewer.matches(), (QList<int>{0, 1}));
    // The scroll position reached for row 400 must not survive into the new text.
    QCOMPARE(viewer.rowsView()->verticalScrollBar()->value(), 0);
  }

  // A mouse drag selects on one side; Ctrl+C copies code without numbers.
  void selectAndCopy_data() {
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("rightSide");
    QTest::addColumn<QString>("copied");
    // Row 0 is the hunk header, so the drag covers rows 1 to 3, where each removed line is paired
    // with an added one. In unified mode it covers rows 1 to 4: the three removed lines and then
    // b1.
    QTest::newRow("split, right side") << true << true << "b1\nb2\nb3";
    QTest::newRow("split, left side") << true << false << "a1\na2\na3";
    QTest::newRow("unified") << false << false << "a1\na2\na3\nb1";
  }

  void selectAndCopy() {
    QFETCH(bool, split);
    QFETCH(bool, rightSide);
    QFETCH(QString, copied);
    setSplit(split);
    CodeViewer viewer("@@ -1,3 +1,3 @@\n-a1\n-a2\n-a3\n+b1\n+b2\n+b3", true);
    viewer.resize(800, 400);
    viewer.show();
    built(viewer);
    CodeRowsView* view = viewer.rowsView();
    // From the left edge of the side (over its number) to past the end of the last line.
    const int half = view->viewport()->width() / 2;
    const QPoint from(rightSide ? half + 2 : 1, view->rowRect(1).top() + 3);
    // Stops 20 pixels short of the side's right edge, which is still well past these two-letter
    // lines, so the last one is taken whole.
    const QPoint to(rightSide ? 2 * half - 20 : half - 20, view->rowRect(split ? 3 : 4).top() + 3);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(view->selectedText(), copied);
    // Emptied first, so the text found afterwards can only come from the key press.
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);
  }

  // A line too long to lay out whole is cut by columns: its height counts its
  // screen lines, and a drag over it copies it whole.
  void longLine() {
    const QString line = QString("abcdefghij").repeated(600);
    CodeViewer viewer(line + "\nend", false);
    viewer.resize(800, 500);
    viewer.show();
    built(viewer);
    CodeRowsView* view = viewer.rowsView();
    const QFontMetricsF metrics(view->codeFont());
    // The width left for code: the viewport less the number column with 6 pixels on either side of
    // it, and less two more margins of 6. A change to the view's margins has to be repeated here.
    const qreal width = view->viewport()->width() - (6 + view->numberWidth() + 6) - 6 - 6;
    const int perLine = int(width / metrics.horizontalAdvance(u'M'));
    // Division rounded up, since a part-filled last line still takes a whole one: at 90 columns,
    // 6000 characters need (6000 + 89) / 90 = 67 lines.
    const int lines = (line.size() + perLine - 1) / perLine;
    // Makes sure that the line really is broken many times; otherwise the height check would say
    // little.
    QVERIFY(lines > 30);
    QCOMPARE(view->rowHeight(0), int(std::ceil(lines * metrics.height())) + 4);
    const QPoint from(1, view->rowRect(0).top() + 3);
    const QPoint to(view->viewport()->width() - 2, view->rowRect(1).top() + 3);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    // The places where the line was cut leave no line breaks in the copied text; the only one is
    // the real one before "end".
    QCOMPARE(view->selectedText(), line + "\nend");
  }

  void emptyAndHeaderOnly() {
    CodeViewer empty(QString(), true);
    empty.show();
    built(empty);
    QVERIFY(empty.rows().isEmpty());
    QVERIFY(!empty.spinner()->isVisibleTo(&empty));
    CodeViewer loading("Loading…", true);
    built(loading);
    QCOMPARE(loading.rows().size(), 1);
    // Text that is no diff at all still yields a row in patch mode: a header without a line
    // number.
    QVERIFY(loading.rows()[0].header && !loading.rows()[0].left->number);
    // The sheet's step: the same reader, a new text, the find text kept.
    loading.setQuery("diff");
    loading.setContent("diff --git a/x b/x", true);
    QCOMPARE(loading.findField()->text(), "diff");
    QSignalSpy searched(&loading, &CodeViewer::searched);
    QVERIFY(searched.wait(wait));
    QCOMPARE(loading.matches(), QList<int>{0});
  }
};

// The test functions run in the order they are declared. The .moc include that follows is needed
// because a Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(CodeViewerTest)
#include "code_viewer_test.moc"
