/*
 * Turns one code line into format ranges for a text layout. Three passes append to the same list
 * in a fixed order: token foregrounds from a shared regular expression, a background for the
 * emphasised span, then a background for each find match. The first two counts are read off as
 * their passes end, since only a range's place in the list tells which group it belongs to.
 */
#include "core/highlight.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// True when the text takes at least `limit` bytes in UTF-8.
bool atLeastUtf8Bytes(QStringView text, qsizetype limit) {
  // Each UTF-16 unit takes at least one byte, so a text of `limit` units is settled without a
  // scan. Otherwise the loop stops once the sum gets there: with a limit of 12000, 4000 units of 3
  // bytes each are enough.
  if (text.size() >= limit) return true;
  qsizetype bytes = 0;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    // A surrogate pair is 4 bytes: 2 for each half.
    bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    if (bytes >= limit) return true;
  }
  return false;
}

QTextLayout::FormatRange foreground(qsizetype start, qsizetype length, const QColor& color) {
  QTextLayout::FormatRange range;
  range.start = int(start);
  range.length = int(length);
  range.format.setForeground(color);
  return range;
}

// The colour comes by value, so setting its alpha leaves the caller's palette as it was.
QTextLayout::FormatRange background(qsizetype start, qsizetype length, QColor color, float opacity) {
  QTextLayout::FormatRange range;
  range.start = int(start);
  range.length = int(length);
  color.setAlphaF(opacity);
  range.format.setBackground(color);
  return range;
}

// Tells the kind of token from how it begins, so the token must not be empty. Keywords start with
// none of the tested characters and fall through to pink.
const QColor& tokenColor(QStringView token, const CodeColors& colors) {
  const QChar first = token.front();
  if (first == u'/') return colors.secondary;
  // A `#` match may include leading spaces, so its first character alone would not show what it
  // is.
  if (token.trimmed().startsWith(u'#')) return colors.secondary;
  if (first == u'"' || first == u'\'') return colors.orange;
  if (first.isDigit()) return colors.blue;
  if (first.isUpper()) return colors.teal;
  return colors.pink;
}

// The one token expression, built on first use (thread-safely) and shared.
const QRegularExpression& tokenPattern() {
  static const QRegularExpression pattern = [] {
    const QStringList keywords = {
        "func",   "var",     "let",      "if",      "else",    "for",       "in",     "while",   "return",
        "switch", "case",    "break",    "continue", "class",  "struct",    "enum",   "type",    "interface",
        "const",  "package", "import",   "from",    "def",     "async",     "await",  "try",     "catch",
        "throw",  "throws",  "public",   "private", "static",  "export",    "default", "function", "new",
        "self",   "this",    "true",     "false",   "nil",     "null",      "guard",  "defer",   "go",
        "range",  "fn",      "pub",      "mut",     "use",     "impl",      "match",  "as",      "is",
        "with",   "extends", "void",     "int",     "string",  "bool"};
    // The leftmost match wins, and at one position the earlier alternative: in `"a // b"` the
    // string begins first and takes the slashes with it.
    const QStringList alternatives = {
        QStringLiteral(R"(//.*)"),
        QStringLiteral(R"(/\*.*?\*/)"),
        QStringLiteral(R"(^\s*#.*)"),
        QStringLiteral(R"("(?:\\.|[^"\\])*")"),
        QStringLiteral(R"('(?:\\.|[^'\\])*')"),
        QStringLiteral(R"(\b(?:)") + keywords.join(u'|') + QStringLiteral(R"()\b)"),
        QStringLiteral(R"(\b\d+(?:\.\d+)?\b)"),
        QStringLiteral(R"(\b[A-Z]\w*\b)"),
    };
    // Unicode properties: \b, \w and \d know letters and digits beyond ASCII.
    QRegularExpression built(alternatives.join(u'|'), QRegularExpression::UseUnicodePropertiesOption);
    built.optimize();
    return built;
  }();
  return pattern;
}

}  // namespace

Highlighted highlighted(const CodeLine& line, const QString& query, bool header, const CodeColors& colors) {
  Highlighted out{line.text, {}, 0, 0};
  const QString& text = line.text;
  // A header gets one range over its whole text, counted as a token; emphasis and find marks still
  // follow.
  if (header) {
    if (!text.isEmpty()) out.formats.append(foreground(0, text.size(), colors.iris));
  } else if (!atLeastUtf8Bytes(text, longLineBytes)) {
    QRegularExpressionMatchIterator tokens = tokenPattern().globalMatch(text);
    while (tokens.hasNext()) {
      const QRegularExpressionMatch match = tokens.next();
      const qsizetype start = match.capturedStart();
      const qsizetype length = match.capturedLength();
      if (start < 0 || length <= 0 || start + length > text.size()) continue;
      out.formats.append(foreground(start, length, tokenColor(QStringView(text).sliced(start, length), colors)));
    }
  }
  out.tokens = out.formats.size();
  if (line.emphasis && !line.emphasis->isEmpty()) {
    const auto [first, last] = utf16Range(text, *line.emphasis);
    if (last > first)
      out.formats.append(background(first, last - first, line.sign == addedSign() ? colors.green : colors.red, 0.28f));
  }
  out.spans = out.formats.size() - out.tokens;
  if (!query.isEmpty()) {
    qsizetype previousEnd = -1;
    // The search resumes after each match, so `aa` in `aaaaa` is marked at 0 and 2, not at 1.
    for (qsizetype at = text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(query, at + query.size(), Qt::CaseInsensitive)) {
      const qsizetype end = at + query.size();
      if (end <= previousEnd) break;
      out.formats.append(background(at, query.size(), colors.yellow, 0.42f));
      previousEnd = end;
    }
  }
  return out;
}
