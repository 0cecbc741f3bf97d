/*
 * Turns file text or a patch into display rows. Plain text becomes one numbered row per line; a
 * patch goes line by line through PatchReader, which holds back runs of removed and added lines
 * until something else ends the run, then pairs them and marks what changed. Those spans count
 * whole characters as a reader sees them, not UTF-16 units, and utf16Range() converts them back
 * for a given text.
 */
#include "core/code_rows.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A carriage return is ruled out because it forms a single character with a following line feed;
// in the remaining ASCII text each unit is a character of its own.
bool plainAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; });
}

// The boundaries of the text's characters: 0, then the end of each one.
std::vector<qsizetype> characterBounds(const QString& text) {
  // Holds one entry more than there are characters, so character i spans bounds[i] to bounds[i +
  // 1]; empty text gives just 0.
  std::vector<qsizetype> bounds;
  bounds.reserve(size_t(text.size()) + 1);
  if (plainAscii(text)) {
    for (qsizetype i = 0; i <= text.size(); ++i) bounds.push_back(i);
    return bounds;
  }
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  bounds.push_back(0);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) bounds.push_back(at);
  if (bounds.back() != text.size()) bounds.push_back(text.size());
  return bounds;
}

// Canonically equal spellings match, such as a precomposed "é" and "e" with a combining accent.
// Two different ASCII pieces can't be equal that way, so they skip the costly normalization.
bool sameCharacter(QStringView a, QStringView b) {
  if (a == b) return true;
  if (plainAscii(a) && plainAscii(b)) return false;
  return a.toString().normalized(QString::NormalizationForm_C) ==
         b.toString().normalized(QString::NormalizationForm_C);
}

// The changed spans of `a` against `b` and of `b` against `a`: the shared
// prefix and suffix are the same for both.
std::pair<Span, Span> changedSpans(const QString& a, const QString& b) {
  const std::vector<qsizetype> x = characterBounds(a);
  const std::vector<qsizetype> y = characterBounds(b);
  const int na = int(x.size()) - 1;
  const int nb = int(y.size()) - 1;
  const int n = std::min(na, nb);
  const auto character = [](const QString& text, const std::vector<qsizetype>& bounds, int i) {
    return QStringView(text).sliced(bounds[i], bounds[i + 1] - bounds[i]);
  };
  int prefix = 0;
  while (prefix < n && sameCharacter(character(a, x, prefix), character(b, y, prefix))) ++prefix;
  // The suffix stops where the prefix ended, or a character could count twice: "aa" against "aaa"
  // has prefix 2 and suffix 0, giving the spans 2 to 2 and 2 to 3.
  int suffix = 0;
  while (suffix < n - prefix &&
         sameCharacter(character(a, x, na - 1 - suffix), character(b, y, nb - 1 - suffix)))
    ++suffix;
  return {Span{prefix, na - suffix}, Span{prefix, nb - suffix}};
}

// The number of a hunk header's range: after its "-" or "+", the leading
// digits read as a decimal integer; 0 when there are none or they overflow.
int rangeStart(QStringView piece) {
  // Needs a piece of at least one character, which read() ensures by skipping empty parts.
  const QStringView rest = piece.sliced(1);
  qsizetype digits = 0;
  while (digits < rest.size() && rest[digits].isDigit()) ++digits;
  bool ok = false;
  const int value = rest.first(digits).toInt(&ok);
  return ok ? value : 0;
}

CodeRow headerRow(const QString& line) {
  return CodeRow{CodeLine{std::nullopt, line, QString(), {}}, std::nullopt, true};
}

CodeRow singleRow(CodeLine line) { return CodeRow{std::move(line), std::nullopt, false}; }

// Takes the lines of a patch in order through read(), then finish() once. Lines in `removed_`,
// `added_` and `notes_` are not in `rows_` yet, so whatever appends another row must flush first
// to keep the order.
class PatchReader {
 public:
  explicit PatchReader(bool split) : split_(split) {}

  void read(const QString& line) {
    // Leaving the hunk here makes the "---" and "+++" lines of the next file header rows;
    // otherwise they would be read as removed and added lines.
    if (line.startsWith(u"diff ")) inHunk_ = false;
    if (line.startsWith(u"@@ ")) {
      flush();
      // "@@ -12,7 +14,8 @@" splits into at least three pieces and sets the old number to 12 and
      // the new one to 14.
      const QList<QStringView> pieces = QStringView(line).split(u' ', Qt::SkipEmptyParts);
      if (pieces.size() >= 3) {
        old_ = rangeStart(pieces[1]);
        new_ = rangeStart(pieces[2]);
        inHunk_ = true;
      }
      rows_.append(headerRow(line));
    } else if (!inHunk_) {
      flush();
      rows_.append(headerRow(line));
    } else if (line.startsWith(u'-')) {
      removed_.append(CodeLine{old_++, line.sliced(1), removedSign(), {}});
    } else if (line.startsWith(u'+')) {
      added_.append(CodeLine{new_++, line.sliced(1), addedSign(), {}});
    } else if (line.startsWith(u'\\')) {
      // Git's note on a missing final newline: the run stays open, so the
      // lines on both sides of it still pair; it shows after the run.
      notes_.append(headerRow(line));
    } else if (line.startsWith(u' ')) {
      // An unchanged line ends the run and moves both counters on; the unsplit view shows its new
      // number.
      flush();
      const QString text = line.sliced(1);
      if (split_) rows_.append(CodeRow{CodeLine{old_, text, QString(), {}}, CodeLine{new_, text, QString(), {}}, false});
      else rows_.append(singleRow(CodeLine{new_, text, QString(), {}}));
      ++old_;
      ++new_;
    } else {
      flush();
      rows_.append(headerRow(line));
    }
  }

  // The flush brings out a run that reaches the end of the patch. The rows are moved away, so the
  // reader is spent afterwards.
  QList<CodeRow> finish() {
    flush();
    return std::move(rows_);
  }

 private:
  // Pairs by position: with 3 removed lines and 1 added, only the first removed line is compared
  // and the other two keep an empty emphasis. In the split view those two get rows with no right
  // side.
  void flush() {
    const qsizetype paired = std::min(removed_.size(), added_.size());
    for (qsizetype k = 0; k < paired; ++k) {
      // Has to come before the rows are built, since that moves the texts out of both lists.
      const auto [was, is] = changedSpans(removed_[k].text, added_[k].text);
      removed_[k].emphasis = was;
      added_[k].emphasis = is;
    }
    if (split_) {
      const qsizetype count = std::max(removed_.size(), added_.size());
      for (qsizetype k = 0; k < count; ++k) {
        CodeRow row;
        if (k < removed_.size()) row.left = std::move(removed_[k]);
        if (k < added_.size()) row.right = std::move(added_[k]);
        rows_.append(std::move(row));
      }
    } else {
      for (CodeLine& line : removed_) rows_.append(singleRow(std::move(line)));
      for (CodeLine& line : added_) rows_.append(singleRow(std::move(line)));
    }
    rows_.append(notes_);
    removed_.clear();
    added_.clear();
    notes_.clear();
  }

  const bool split_;
  int old_ = 0;
  int new_ = 0;
  bool inHunk_ = false;
  QList<CodeLine> removed_;
  QList<CodeLine> added_;
  QList<CodeRow> notes_;
  QList<CodeRow> rows_;
};

// Calls `line` for each piece of the text split at line feeds, without the
// one empty piece after a final line feed; false when `line` asks to stop.
template <class Line>
bool eachLine(const QString& text, Line line) {
  qsizetype start = 0;
  int position = 0;
  while (start < text.size()) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    if (!line(position++, text.sliced(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

QString addedSign() {
  static const QString sign = QStringLiteral("+");
  return sign;
}

QString removedSign() {
  // This is the minus sign U+2212, not the ASCII hyphen, so comparing a line's sign with "-"
  // fails.
  static const QString sign = QStringLiteral("\u2212");
  return sign;
}

// An empty query matches every row that has a side.
bool CodeRow::matches(const QString& query) const {
  return (left && left->text.contains(query, Qt::CaseInsensitive)) ||
         (right && right->text.contains(query, Qt::CaseInsensitive));
}

Span changedSpan(const QString& a, const QString& b) { return changedSpans(a, b).first; }

// With "e", a combining accent and "x", the span 1 to 2 becomes 2 to 3, as the first character
// takes two units. Negative ends count as 0, a reversed span becomes empty, and ends past the text
// stop at its size.
std::pair<qsizetype, qsizetype> utf16Range(const QString& text, Span span) {
  const int lower = std::max(0, span.lower);
  const int upper = std::max(lower, span.upper);
  if (plainAscii(text)) return {std::min<qsizetype>(lower, text.size()), std::min<qsizetype>(upper, text.size())};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype boundary = 0;
  qsizetype first = -1;
  int index = 0;
  for (;;) {
    if (index == lower) first = boundary;
    if (index == upper) return {first, boundary};
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) break;
    boundary = next;
    ++index;
  }
  return {first < 0 ? text.size() : first, text.size()};
}

// Only a patch looks at `split` and `task`. A cancelled one returns no rows, just as an empty
// patch does, so the result alone doesn't tell the two apart.
QList<CodeRow> codeRows(const QString& text, bool patch, bool split, const Task& task) {
  if (!patch) {
    QList<CodeRow> rows;
    rows.reserve(text.count(u'\n') + 1);
    eachLine(text, [&rows](int i, QString line) {
      rows.append(singleRow(CodeLine{i + 1, std::move(line), QString(), {}}));
      return true;
    });
    return rows;
  }
  PatchReader reader(split);
  const bool whole = eachLine(text, [&](int i, const QString& line) {
    // Asked once every 256 lines, beginning with the first, to keep the check cheap.
    if (i % 256 == 0 && task.isCancelled()) return false;
    reader.read(line);
    return true;
  });
  if (!whole) return {};
  return reader.finish();
}
