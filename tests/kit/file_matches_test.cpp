// The file finder's state between keystrokes: which region shows, the hint,
// the highlight under the arrows and what Return chooses.

#include <QAbstractItemModelTester>
#include <QTest>
#include <QTextDocument>

#include "kit/file_matches.h"

namespace {

// Tests FileMatches alone, with no field or list around it, by playing both sides of a search:
// setQuery() is the text as typed, setResult() the answer to the text it names. Where the two
// texts differ the matches are stale, and region and choice follow from that, from the rows and
// from the highlight. paths() numbers its names from 0, so the file expected from a row can be
// read off its number.
QStringList paths(int count) {
  QStringList list;
  for (int i = 0; i < count; ++i) list.append(QStringLiteral("f%1.txt").arg(i));
  return list;
}

const QString navigate = QString::fromUtf8("\u2191 \u2193 to navigate \u00b7 Return to select \u00b7 Esc to close");
const QString narrow = QString::fromUtf8("First 80 matches \u00b7 Type more to narrow results");

}  // namespace

class FileMatchesTest : public QObject {
  Q_OBJECT

 private slots:
  // A match's tooltip reads as its path, even where the path looks like markup.
  void tooltipsShowThePath_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "web/store.ts";
    QTest::newRow("a tag") << "docs/<b>bold</b>.md";
    QTest::newRow("a line break") << "a<br>b.txt";
    // The path holds the five characters of the entity itself; decoded once too often, they would
    // shrink to a single ampersand.
    QTest::newRow("an ampersand and a tag") << "x &amp; <i>y.txt";
  }
  void tooltipsShowThePath() {
    QFETCH(QString, path);
    FileMatches matches;
    matches.setResult(QString(), {path});
    const QString tip = matches.index(0).data(Qt::ToolTipRole).toString();
    // What a tooltip does with its text.
    QTextDocument shown;
    // QToolTip makes the same guess and renders text that looks like markup as HTML. The tags of a
    // raw path would vanish there, so the model has to supply text that renders back to the path.
    if (Qt::mightBeRichText(tip)) shown.setHtml(tip);
    else shown.setPlainText(tip);
    QCOMPARE(shown.toPlainText(), path);
  }

  void shows_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("completed");  // "-" for no result yet
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("hint");
    using S = FileMatches::Shows;
    QTest::newRow("no result yet") << "" << "-" << 0 << int(S::busy) << navigate;
    // The three rows for "we" stay in the model while "web" is awaited, so rowCount() is 3
    // although the region is busy.
    QTest::newRow("result of an older text") << "web" << "we" << 3 << int(S::busy) << navigate;
    QTest::newRow("current matches") << "web" << "web" << 3 << int(S::matches) << navigate;
    QTest::newRow("79 matches") << "f" << "f" << 79 << int(S::matches) << navigate;
    // The hint turns on the count of rows alone: 79 keep the key help, 80 bring the advice to
    // narrow.
    QTest::newRow("80 matches") << "f" << "f" << 80 << int(S::matches) << narrow;
    QTest::newRow("none") << "zzz" << "zzz" << 0 << int(S::none) << navigate;
  }
  void shows() {
    QFETCH(QString, query);
    QFETCH(QString, completed);
    QFETCH(int, found);
    QFETCH(int, shows);
    QFETCH(QString, hint);
    FileMatches m;
    // Without a call the empty query stays busy, which a result for the empty text would end.
    if (completed != u"-") m.setResult(completed, paths(found));
    m.setQuery(query);
    QCOMPARE(int(m.shows()), shows);
    QCOMPARE(m.hint(), hint);
    QCOMPARE(m.rowCount(), found);
  }

  // Arrows within the matches; Return only for the text's own matches.
  void keys_data() {
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("keys");  // d = Down, u = Up, t = type on (the matches go stale)
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("chosen");  // "-" for nothing
    QTest::newRow("first row") << 4 << "" << 0 << "f0.txt";
    QTest::newRow("down twice") << 4 << "dd" << 2 << "f2.txt";
    QTest::newRow("down past the last") << 3 << "ddddd" << 2 << "f2.txt";
    QTest::newRow("up on the first") << 3 << "uu" << 0 << "f0.txt";
    QTest::newRow("down, down, up") << 3 << "ddu" << 1 << "f1.txt";
    // selected() is 0 here too, so it does not prove that a row exists; choice() does.
    QTest::newRow("no matches") << 0 << "dud" << 0 << "-";
    QTest::newRow("stale matches move but choose nothing") << 3 << "dt" << 1 << "-";
  }
  void keys() {
    QFETCH(int, found);
    QFETCH(QString, keys);
    QFETCH(int, selected);
    QFETCH(QString, chosen);
    FileMatches m;
    // Attached before the first result, so that the tester sees the change from empty to filled
    // and the highlight moving.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setQuery(QStringLiteral("f"));
    m.setResult(QStringLiteral("f"), paths(found));
    for (const QChar key : keys) {
      if (key == u'd') m.down();
      if (key == u'u') m.up();
      if (key == u't') m.setQuery(QStringLiteral("f1"));
    }
    QCOMPARE(m.selected(), selected);
    QCOMPARE(m.choice().value_or(QStringLiteral("-")), chosen);
    // One row at most carries the highlight role; with no rows there is nothing to compare.
    for (int row = 0; row < m.rowCount(); ++row)
      QCOMPARE(m.index(row).data(FileMatches::HighlightRole).toBool(), row == selected);
  }

  // A new result highlights its first row again.
  void resultResetsHighlight() {
    FileMatches m;
    m.setQuery(QStringLiteral("f"));
    m.setResult(QStringLiteral("f"), paths(5));
    m.down();
    m.down();
    m.setQuery(QStringLiteral("f1"));
    m.setResult(QStringLiteral("f1"), {QStringLiteral("f1.txt")});
    // Two Downs had left the highlight on row 2, which a result with one row does not have.
    QCOMPARE(m.selected(), 0);
    QCOMPARE(m.choice(), std::optional<QString>(QStringLiteral("f1.txt")));
  }
};

QTEST_GUILESS_MAIN(FileMatchesTest)
#include "file_matches_test.moc"
