// The reader's rows and colours: plain text and patch rows in both modes,
// changed spans by user-perceived characters, find matching, and the token
// colours, changed-span backgrounds and find marks of one line.

#include <QTest>

#include "core/code_rows.h"
#include "core/highlight.h"

namespace {

QString describe(const std::optional<CodeLine>& line) {
  if (!line) return QStringLiteral("~");
  QString out = line->sign + (line->number ? QString::number(*line->number) : QString()) + u' ' + line->text;
  if (line->emphasis) out += QStringLiteral(" [%1,%2)").arg(line->emphasis->lower).arg(line->emphasis->upper);
  return out;
}

// "# text" for a header row, "left" for a single row, "left | right" in split mode.
QStringList describe(const QList<CodeRow>& rows, bool split) {
  QStringList out;
  for (const CodeRow& row : rows) {
    if (row.header) {
      out << QStringLiteral("# ") + row.left->text;
      // A header keeps its text on the left, has no number and leaves the right side empty.
      // Q_ASSERT is checked in debug builds only.
      Q_ASSERT(!row.right && !row.left->number);
    } else if (split) {
      out << describe(row.left) + QStringLiteral(" | ") + describe(row.right);
    } else {
      out << describe(row.left);
    }
  }
  return out;
}

// The nine colours differ only in their red value, 1 to 9, which colorName() uses as an index. The
// order here must therefore match its table of names.
const CodeColors colors{QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0), QColor(5, 0, 0),
                        QColor(6, 0, 0), QColor(7, 0, 0), QColor(8, 0, 0), QColor(9, 0, 0)};

QString colorName(const QColor& color) {
  static const char* names[] = {"", "secondary", "orange", "blue", "teal", "pink", "green", "red", "yellow", "iris"};
  // Red must lie between 0 and 9, the range of the table; entry 0 is blank so that the numbering
  // can start at 1.
  QString name = names[color.red()];
  // A translucent colour gets its opacity in percent, so green at 0.28 becomes "green28". Rounding
  // is needed because alpha is stored as an integer.
  if (color.alpha() != 255) name += QString::number(qRound(color.alphaF() * 100));
  return name;
}

// "colour:text" for each foreground, then for each background, in order.
QStringList runs(const Highlighted& h, bool backgrounds) {
  QStringList out;
  // Keeps the order in which the ranges are stored, so the expected lists check that order as well
  // as the colours. A range with both brushes shows up in both kinds of list.
  for (const QTextLayout::FormatRange& range : h.formats) {
    const QString part = h.text.mid(range.start, range.length);
    if (!backgrounds && range.format.hasProperty(QTextFormat::ForegroundBrush))
      out << colorName(range.format.foreground().color()) + u':' + part;
    if (backgrounds && range.format.hasProperty(QTextFormat::BackgroundBrush))
      out << colorName(range.format.background().color()) + u':' + part;
  }
  return out;
}

// The background drawn at one position: the last range over it wins.
QString backgroundAt(const Highlighted& h, int at) {
  QString name;
  for (const QTextLayout::FormatRange& range : h.formats)
    if (range.format.hasProperty(QTextFormat::BackgroundBrush) && at >= range.start && at < range.start + range.length)
      name = colorName(range.format.background().color());
  return name;
}

// A line with number 1, no sign and no changed span.
CodeLine plain(const QString& text) { return CodeLine{1, text, QString(), {}}; }

}  // namespace

// Lets QtTest store a CodeLine in a data column; it has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(CodeLine)

class CodeRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void rows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("patch");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("rows");
    const QString hunk3 = "@@ -1,3 +1,1 @@\n-one\n-two\n-three\n+once";
    QTest::newRow("empty") << "" << false << false << QStringList();
    QTest::newRow("one line") << "a" << false << true << QStringList{"1 a"};
    // A final line feed ends its line and starts no further one. With two of them the second line
    // is empty, and "2 " ends in the space that describe() adds.
    QTest::newRow("final line feed") << "a\n" << false << false << QStringList{"1 a"};
    QTest::newRow("two line feeds") << "a\n\n" << false << false << QStringList{"1 a", "2 "};
    // Without patch mode the signs are ordinary text and the split flag has no effect, so the row
    // is still a single one.
    QTest::newRow("plain keeps patch signs") << "-a\n+b" << false << true << QStringList{"1 -a", "2 +b"};
    QTest::newRow("empty patch") << "" << true << true << QStringList();
    // In patch mode text before the first hunk becomes header rows, even an empty line.
    QTest::newRow("patch two line feeds") << "a\n\n" << true << true << QStringList{"# a", "# "};
    QTest::newRow("new file") << "@@ -0,0 +1,3 @@\n+x\n+y\n+z" << true << false
                              << QStringList{"# @@ -0,0 +1,3 @@", "+1 x", "+2 y", "+3 z"};
    // A hunk header may leave out its counts. The context line uses up number 12 on both sides, so
    // the removed line after it is 13 on the old side.
    QTest::newRow("no counts") << "@@ -12 +12 @@ f()\n ctx\n-a" << true << true
                               << QStringList{"# @@ -12 +12 @@ f()", "12 ctx | 12 ctx", "−13 a | ~"};
    // "@@ x" has no line numbers and opens no hunk, so "-a" stays a header instead of a removed
    // line. The three-sided "@@@" of a merge diff is treated the same way.
    QTest::newRow("short hunk header") << "@@ x\n-a" << true << true << QStringList{"# @@ x", "# -a"};
    QTest::newRow("merge diff") << "diff --cc f\n@@@ -1,2 -1,2 +1,3 @@@\n-a\n+b" << true << true
                                << QStringList{"# diff --cc f", "# @@@ -1,2 -1,2 +1,3 @@@", "# -a", "# +b"};
    // The second "diff --git" closes the hunk. Otherwise "+++ b/g" would be read as an added line,
    // since it starts with a plus.
    QTest::newRow("description and file headers")
        << "commit 1\n    Message\ndiff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -5 +7 @@\n-x\n+y\ndiff --git a/g b/g\n+++ b/g"
        << true << true
        << QStringList{"# commit 1", "#     Message", "# diff --git a/f b/f", "# --- a/f", "# +++ b/f",
                       "# @@ -5 +7 @@",  "−5 x [0,1) | +7 y [0,1)", "# diff --git a/g b/g", "# +++ b/g"};
    // Split mode gives a context line its old number on the left and its new one on the right;
    // unified mode shows the new number.
    QTest::newRow("context split") << "@@ -3,2 +9,2 @@\n a\n b" << true << true
                                   << QStringList{"# @@ -3,2 +9,2 @@", "3 a | 9 a", "4 b | 10 b"};
    QTest::newRow("context unified") << "@@ -3,2 +9,2 @@\n a\n b" << true << false
                                     << QStringList{"# @@ -3,2 +9,2 @@", "9 a", "10 b"};
    // A line without even the leading space becomes a header row and moves neither counter, so b
    // is number 2 on both sides.
    QTest::newRow("empty line in hunk") << "@@ -1,2 +1,2 @@\n a\n\n b" << true << true
                                        << QStringList{"# @@ -1,2 +1,2 @@", "1 a | 1 a", "# ", "2 b | 2 b"};
    // Removed and added lines are paired by position within the run. "one" and "once" share "on"
    // in front and "e" at the end, which leaves [2,2) and [2,3); the two lines without a partner
    // get no span.
    QTest::newRow("three removed one added split")
        << hunk3 << true << true
        << QStringList{"# @@ -1,3 +1,1 @@", "−1 one [2,2) | +1 once [2,3)", "−2 two | ~", "−3 three | ~"};
    QTest::newRow("three removed one added unified")
        << hunk3 << true << false
        << QStringList{"# @@ -1,3 +1,1 @@", "−1 one [2,2)", "−2 two", "−3 three", "+1 once [2,3)"};
    // Removed and added lines that alternate form a single run, so a pairs with b and c with d.
    QTest::newRow("alternating run split") << "@@ -1,2 +1,2 @@\n-a\n+b\n-c\n+d" << true << true
                                           << QStringList{"# @@ -1,2 +1,2 @@", "−1 a [0,1) | +1 b [0,1)",
                                                          "−2 c [0,1) | +2 d [0,1)"};
    // Unified mode lists the removed lines of a run before the added ones, whatever their order in
    // the patch. The pairs, and so the spans, are the same as in split mode.
    QTest::newRow("alternating run unified")
        << "@@ -1,2 +1,2 @@\n-a\n+b\n-c\n+d" << true << false
        << QStringList{"# @@ -1,2 +1,2 @@", "−1 a [0,1)", "−2 c [0,1)", "+1 b [0,1)", "+2 d [0,1)"};
    QTest::newRow("added before removed") << "@@ -1 +1 @@\n+b\n-a" << true << false
                                          << QStringList{"# @@ -1 +1 @@", "−1 a [0,1)", "+1 b [0,1)"};
    // The two spaces after "−4" are describe()'s separator and the gap before the span; the text
    // between them is empty.
    QTest::newRow("empty removed line") << "@@ -4 +4 @@\n-\n+x" << true << true
                                        << QStringList{"# @@ -4 +4 @@", "−4  [0,0) | +4 x [0,1)"};
    // The note on a missing final newline keeps the run open and follows it.
    QTest::newRow("missing newline pairs")
        << "@@ -1 +1 @@\n-let x = 1\n\\ No newline at end of file\n+let x = 2\n\\ No newline at end of file"
        << true << true
        << QStringList{"# @@ -1 +1 @@", "−1 let x = 1 [8,9) | +1 let x = 2 [8,9)", "# \\ No newline at end of file",
                       "# \\ No newline at end of file"};
    QTest::newRow("missing newline unified")
        << "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n d" << true << false
        << QStringList{"# @@ -1,2 +1,2 @@", "1 a", "−2 b [0,1)", "+2 c [0,1)", "# \\ No newline at end of file",
                       "3 d"};
    // The context line is no partner for the added one, so the left side stays empty. The note
    // moves behind the added line here too.
    QTest::newRow("missing newline after context") << "@@ -1 +1 @@\n a\n\\ No newline at end of file\n+b" << true
                                                   << true
                                                   << QStringList{"# @@ -1 +1 @@", "1 a | 1 a", "~ | +2 b",
                                                                  "# \\ No newline at end of file"};
  }

  void rows() {
    QFETCH(QString, text);
    QFETCH(bool, patch);
    QFETCH(bool, split);
    QFETCH(QStringList, rows);
    QCOMPARE(describe(codeRows(text, patch, split), patch && split), rows);
  }

  // A cancelled task empties a patch's rows, checked from line 0 on; plain text runs to its end.
  void cancelled() {
    const Task task;
    task.cancel();
    QString patch = "@@ -1 +1 @@\n";
    // Together with the hunk header this makes 601 lines, the size expected below from the runs
    // that are not emptied.
    for (int i = 0; i < 600; ++i) patch += "+x\n";
    QVERIFY(codeRows(patch, true, true, task).isEmpty());
    QVERIFY(codeRows("@@ -1 +1 @@", true, false, task).isEmpty());
    QCOMPARE(codeRows(patch, false, false, task).size(), 601);
    QCOMPARE(codeRows(patch, true, true).size(), 601);
  }

  // The span belongs to the first text and counts user-perceived characters: it starts after the
  // common prefix and ends before the common suffix.
  void spans_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::newRow("one digit") << "let x = 1" << "let x = 2" << 8 << 9;
    // Prefix "ab" and suffix "c" cover the whole of "abc", so its span is empty at 2. In the
    // longer text the end is 4 - 1 = 3, which leaves just the X.
    QTest::newRow("insertion, shorter side") << "abc" << "abXc" << 2 << 2;
    QTest::newRow("insertion, longer side") << "abXc" << "abc" << 2 << 3;
    // The prefix already takes all three characters and leaves nothing for the suffix, so the
    // empty span sits at the end.
    QTest::newRow("equal") << "abc" << "abc" << 3 << 3;
    QTest::newRow("empty other") << "abc" << "" << 0 << 3;
    QTest::newRow("both empty") << "" << "" << 0 << 0;
    // The single "a" is used up by the prefix. Counted again as suffix, it would shrink the span
    // from [1,2) to an empty one.
    QTest::newRow("prefix and suffix never overlap") << "aa" << "a" << 1 << 2;
    // One text has é as a single code point, the other as e with a combining accent. They count as
    // equal, so the prefix is 4 characters long and only the last one differs.
    QTest::newRow("composed equals decomposed") << "caf\u00e9!" << "cafe\u0301?" << 4 << 5;
    // The thumb and its skin tone take four UTF-16 units but count as one character, so a
    // different tone changes the whole of character 1 and not half of it.
    QTest::newRow("emoji with modifier is one character") << "a\U0001F44D\U0001F3FDb" << "a\U0001F44D\U0001F3FFb"
                                                          << 1 << 2;
    // A flag is made of two regional indicators, four UTF-16 units together, yet the x after it is
    // character 1.
    QTest::newRow("flag is one character") << "\U0001F1EF\U0001F1F5x" << "\U0001F1EF\U0001F1F5y" << 1 << 2;
  }

  void spans() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QCOMPARE(changedSpan(a, b), (Span{lower, upper}));
  }

  void matches() {
    const CodeRow split{CodeLine{1, "Alpha", QString(), {}}, CodeLine{1, "beta", QString(), {}}, false};
    QVERIFY(split.matches("ALPHA"));
    QVERIFY(split.matches("ET"));
    // Each side is searched by itself, so text that would run from the left side into the right
    // one is not found.
    QVERIFY(!split.matches("alphabeta"));
    const CodeRow onlyRight{std::nullopt, CodeLine{2, "gamma", addedSign(), {}}, false};
    QVERIFY(onlyRight.matches("amm"));
    // A row with neither side matches nothing, and the missing lines must not be read.
    QVERIFY(!CodeRow().matches("a"));
    const CodeRow header{CodeLine{std::nullopt, "diff --git a/Straße b/Straße", QString(), {}}, {}, true};
    // Full case folding turns ß into "ss", simple folding keeps it; the test passes with either.
    QVERIFY(header.matches("STRASSE") || header.matches("straße"));
  }

  void tokens_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    // A # that follows only blanks colours the whole line, leading spaces included. After other
    // text it starts nothing, so in the next row the 1 alone is coloured.
    QTest::newRow("preprocessor line") << "  #define X 1" << QStringList{"secondary:  #define X 1"};
    QTest::newRow("hash mid-line") << "x = 1 # note" << QStringList{"blue:1"};
    // The slashes inside the quotes belong to the string; the comment starts at the second pair.
    QTest::newRow("string holding slashes") << "s = \"a//b\" // c"
                                            << QStringList{"orange:\"a//b\"", "secondary:// c"};
    // A backslash keeps the next quote from closing the string, so each literal stays one token.
    QTest::newRow("escaped quote") << "t = 'it\\'s' + \"q\\\"\"" << QStringList{"orange:'it\\'s'", "orange:\"q\\\"\""};
    // Inside a comment capitalised words get no colour of their own.
    QTest::newRow("comment swallows words") << "// Fix Later" << QStringList{"secondary:// Fix Later"};
    QTest::newRow("block comment") << "a /* B */ c" << QStringList{"secondary:/* B */"};
    // Without its closing mark the block is no comment on this line, and its words are coloured as
    // code.
    QTest::newRow("open block comment") << "/* if X" << QStringList{"pink:if", "teal:X"};
    // Keywords match as whole words: the "for" in "format" gets no colour. Case matters too, since
    // "String" is coloured as a capitalised name and "string" as a keyword.
    QTest::newRow("whole words") << "format int in String string"
                                 << QStringList{"pink:int", "pink:in", "teal:String", "pink:string"};
    // The digit in "v2" follows a letter and so starts no number.
    QTest::newRow("numbers") << "3.14 v2 42" << QStringList{"blue:3.14", "blue:42"};
    // é counts as a letter, so the 2 after it is no number. A capitalised name must begin with an
    // ASCII capital, which leaves out Über, but may go on with other letters, as Zürich does.
    QTest::newRow("letters beyond ASCII") << "\u00e92 \u00dcber Z\u00fcrich" << QStringList{"teal:Z\u00fcrich"};
    QTest::newRow("empty") << "" << QStringList();
  }

  void tokens() {
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(runs(highlighted(plain(text), QString(), false, colors), false), tokens);
  }

  // Token colours stop at 12,000 UTF-8 bytes; changed spans and marks do not.
  void longLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("coloured");
    // "int " adds 4 bytes to the 11,995 letters. One letter more reaches 12,000, where colouring
    // has already stopped.
    QTest::newRow("11,999 bytes") << "int " + QString(11995, u'x') << true;
    QTest::newRow("12,000 bytes") << "int " + QString(11996, u'x') << false;
    // Each é is two bytes: 4 + 2 × 5997 = 11,998. A count of UTF-16 units would give about half of
    // that and miss the limit in the next row.
    QTest::newRow("11,998 bytes of two-byte letters") << "int " + QString(5997, u'\u00e9') << true;
    QTest::newRow("12,000 bytes of two-byte letters") << "int " + QString(5998, u'\u00e9') << false;
    // Each emoji is four bytes but two UTF-16 units: 4 + 4 × 2998 = 11,996, and one more makes
    // exactly 12,000.
    QTest::newRow("11,996 bytes with surrogates")
        << "int " + QString("\U0001F600").repeated(2998) << true;
    QTest::newRow("12,000 bytes with surrogates")
        << "int " + QString("\U0001F600").repeated(2999) << false;
  }

  void longLines() {
    QFETCH(QString, text);
    QFETCH(bool, coloured);
    const CodeLine line{3, text, addedSign(), Span{0, 3}};
    const Highlighted h = highlighted(line, "NT", false, colors);
    QCOMPARE(runs(h, false), coloured ? QStringList{"pink:int"} : QStringList());
    // The query "NT" finds "nt" inside the changed "int". Both ranges are kept, the span first and
    // the mark after it.
    QCOMPARE(runs(h, true), (QStringList{"green28:int", "yellow42:nt"}));
  }

  void backgrounds_data() {
    QTest::addColumn<CodeLine>("line");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("foregrounds");
    QTest::addColumn<QStringList>("backgrounds");
    QTest::newRow("added span") << CodeLine{1, "let x = 2", addedSign(), Span{8, 9}} << false << ""
                                << QStringList{"pink:let", "blue:2"} << QStringList{"green28:2"};
    QTest::newRow("removed span") << CodeLine{1, "ab", removedSign(), Span{0, 1}} << false << ""
                                  << QStringList() << QStringList{"red28:a"};
    // An empty span adds no background range at all.
    QTest::newRow("empty span") << CodeLine{1, "abc", addedSign(), Span{2, 2}} << false << "" << QStringList()
                                << QStringList();
    // The span is given in characters and has to be turned into text positions: character 0 is e
    // with its accent, two units, so character 1 covers units 2 to 5.
    QTest::newRow("span in characters") << CodeLine{1, "e\u0301\U0001F44D\U0001F3FDx", addedSign(), Span{1, 2}}
                                        << false << "" << QStringList()
                                        << QStringList{"green28:\U0001F44D\U0001F3FD"};
    QTest::newRow("marks ignore case") << plain("ABxab") << false << "ab" << QStringList{"teal:ABxab"}
                                       << QStringList{"yellow42:AB", "yellow42:ab"};
    // The search goes on behind a match: after "aa" at 0 a single "a" is left, which is no match.
    QTest::newRow("marks do not overlap") << plain("aaa") << false << "aa" << QStringList()
                                          << QStringList{"yellow42:aa"};
    // A header has one colour for its whole text and no token colours, so "Main" is not picked
    // out, while find marks still apply.
    QTest::newRow("header") << CodeLine{std::nullopt, "diff --git a/Main.go", QString(), {}} << true << "git"
                            << QStringList{"iris:diff --git a/Main.go"} << QStringList{"yellow42:git"};
  }

  void backgrounds() {
    QFETCH(CodeLine, line);
    QFETCH(bool, header);
    QFETCH(QString, query);
    QFETCH(QStringList, foregrounds);
    QFETCH(QStringList, backgrounds);
    const Highlighted h = highlighted(line, query, header, colors);
    QCOMPARE(runs(h, false), foregrounds);
    QCOMPARE(runs(h, true), backgrounds);
  }

  // Where a mark and a changed span meet, the mark is drawn.
  void markOverSpan() {
    // The span covers positions 0 to 2 and the mark 2 and 3. They meet at position 2, so the
    // mark's range has to come later in the list than the span's.
    const Highlighted h = highlighted(CodeLine{1, "abcd", addedSign(), Span{0, 3}}, "cd", false, colors);
    QCOMPARE(backgroundAt(h, 1), "green28");
    QCOMPARE(backgroundAt(h, 2), "yellow42");
    QCOMPARE(backgroundAt(h, 3), "yellow42");
  }
};

QTEST_MAIN(CodeRowsTest)
#include "code_rows_test.moc"
