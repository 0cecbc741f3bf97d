/*
 * Measures text in display columns and derives line wrapping from them. One walk over the code
 * points serves both the total width and the break positions, so the two agree on tabs, wide
 * characters and combining marks. Building and searching rows check for cancellation every 256
 * rows and return an empty result once it is seen.
 */
#include "core/reader_rows.h"

#include <QChar>

#include <algorithm>

namespace {

int columnsOf(char32_t c) {
  // Answers for the most common text without the slower category lookup.
  if (c < 0x300) return 1;
  switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
      return 0;
    default:
      break;
  }
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                    (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                    (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

// Calls `step(position, length, columns)` for each code point; a tab's
// columns depend on where it starts.
template <class Step>
void eachCodePoint(QStringView text, Step step) {
  int column = 0;
  for (qsizetype i = 0; i < text.size();) {
    char32_t c = text[i].unicode();
    qsizetype length = 1;
    // A surrogate pair is one step of two units; a lone surrogate counts as one unit, so malformed
    // text still advances.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      length = 2;
    }
    // A tab reaches to the next tab stop: if tabColumns were 4, a tab at column 5 would take 3
    // columns.
    const int width = c == u'\t' ? tabColumns - column % tabColumns : columnsOf(c);
    if (!step(i, length, column, width)) return;
    column += width;
    i += length;
  }
}

}  // namespace

int textColumns(QStringView text) {
  int total = 0;
  eachCodePoint(text, [&total](qsizetype, qsizetype, int column, int width) {
    total = column + width;
    return true;
  });
  return total;
}

int wrappedLines(int columns, int perLine) {
  // Keeps the division below from dividing by zero. Rounding up, 81 columns at 80 per line take 2
  // lines, and empty text still takes one.
  perLine = std::max(1, perLine);
  return std::max(1, (columns + perLine - 1) / perLine);
}

std::vector<qsizetype> columnBreaks(QStringView text, int perLine) {
  perLine = std::max(1, perLine);
  std::vector<qsizetype> breaks{0};
  int lineStart = 0;  // the column where the current line starts
  eachCodePoint(text, [&](qsizetype at, qsizetype, int column, int width) {
    // Zero-width characters never start a line, so marks stay with their base. The last test keeps
    // a character wider than the whole line from producing an empty line before it. With 3 columns
    // per line, "abcd" breaks at 0 and 3.
    if (width > 0 && column + width - lineStart > perLine && column > lineStart) {
      breaks.push_back(at);
      lineStart = column;
    }
    return true;
  });
  return breaks;
}

ReaderRows readerRows(const QString& text, bool patch, bool split, const Task& task) {
  ReaderRows out;
  out.rows = codeRows(text, patch, split, task);
  out.columns.reserve(size_t(out.rows.size()));
  for (qsizetype i = 0; i < out.rows.size(); ++i) {
    // Row 0 is tested too, so a task cancelled during codeRows stops before any measuring.
    if (i % 256 == 0 && task.isCancelled()) return {};
    const CodeRow& row = out.rows[i];
    // One pair per row keeps columns parallel to rows; a missing side counts 0.
    out.columns.push_back({row.left ? textColumns(row.left->text) : 0, row.right ? textColumns(row.right->text) : 0});
  }
  return out;
}

QList<int> matchingRows(const QList<CodeRow>& rows, const QString& query, const Task& task) {
  QList<int> found;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i % 256 == 0 && task.isCancelled()) return {};
    if (rows[i].matches(query)) found.append(int(i));
  }
  return found;
}
