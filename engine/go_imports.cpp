/*
 * Reads the head of a Go file, its package clause and import declarations, and collects the import
 * paths. The scanner cuts the source into tokens on demand and adds the semicolons that Go implies
 * at line ends; the parser holds one token of lookahead, checks the grammar and hands each string
 * literal to the unquoter. Scanning stops at the first token that does not continue the imports,
 * so the rest of the file is never looked at. Tokens are views into the source, which must stay
 * alive while parsing.
 */
#include "go_imports.h"

#include "json_writer.h"

#include <array>

namespace {

// Other covers operators and brackets that the import grammar has no use for; they only need to be
// told apart from what it accepts.
enum class Kind { Identifier, Keyword, String, Literal, Semicolon, LeftParen, RightParen, Period,
                  Other, End, Error };

struct Token {
  Kind kind = Kind::End;
  std::string_view text;
};

// Each byte of a multi-byte UTF-8 character counts as a letter, which keeps such identifiers in
// one piece; validText() checks the encoding afterwards.
bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isKeyword(std::string_view word) {
  static constexpr std::array<std::string_view, 25> kKeywords = {
      "break",  "case",   "chan",   "const",  "continue", "default",   "defer",
      "else",   "fallthrough",      "for",    "func",     "go",        "goto",
      "if",     "import", "interface",        "map",      "package",   "range",
      "return", "select", "struct", "switch", "type",     "var"};
  for (std::string_view keyword : kKeywords)
    if (keyword == word) return true;
  return false;
}

// Go's lexical grammar as far as the import part needs it, with automatic
// semicolons. Any lexical error ends the scan with an Error token.
class Scanner {
 public:
  explicit Scanner(std::string_view source) : s_(source) {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;  // a leading byte order mark is allowed
  }

  Token next() {
    while (true) {
      // A last line without a line feed still ends its statement: "package p" gives the keyword,
      // the identifier, a semicolon and then End. semicolon() clears the flag, so the next call
      // reaches End.
      if (at_ >= s_.size()) {
        if (semicolon_) return semicolon();
        return {Kind::End, {}};
      }
      const unsigned char c = s_[at_];
      if (c == '\n') {
        ++at_;
        if (semicolon_) return semicolon();
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        ++at_;
        continue;
      }
      if (c == '/' && at_ + 1 < s_.size() && (s_[at_ + 1] == '/' || s_[at_ + 1] == '*')) {
        bool newline = false;
        if (!comment(newline)) return {Kind::Error, {}};
        // A block comment spanning lines acts as a line break, one within a line as a space. A
        // line comment leaves its line feed in place for the next turn of the loop.
        if (newline && semicolon_) return semicolon();
        continue;
      }
      return token();
    }
  }

 private:
  Token semicolon() {
    semicolon_ = false;
    return {Kind::Semicolon, {}};
  }

  // Skips one comment; `newline` tells whether it stood for a line break.
  bool comment(bool& newline) {
    const bool line = s_[at_ + 1] == '/';
    const size_t start = at_ + 2;
    if (line) {
      size_t end = s_.find('\n', start);
      if (end == std::string_view::npos) end = s_.size();
      if (!validText(start, end)) return false;
      at_ = end;  // the line feed itself ends the line
      return true;
    }
    const size_t end = s_.find("*/", start);
    if (end == std::string_view::npos || !validText(start, end)) return false;
    newline = s_.substr(start, end - start).find('\n') != std::string_view::npos;
    at_ = end + 2;
    return true;
  }

  // False for malformed UTF-8 and for a byte order mark, which is allowed only at the very start,
  // where the constructor has already skipped it.
  bool validText(size_t from, size_t to) const {
    for (size_t i = from; i < to;) {
      if (static_cast<unsigned char>(s_[i]) < 0x80) {
        ++i;
        continue;
      }
      const size_t length = utf8SequenceLength(s_.substr(i, to - i));
      if (length == 0 || s_.substr(i, 3) == "\xEF\xBB\xBF") return false;
      i += length;
    }
    return true;
  }

  Token token() {
    const size_t start = at_;
    const unsigned char c = s_[at_];
    // Each token decides afresh whether a line break after it ends the statement; the branches
    // below set the flag for those that can end one.
    semicolon_ = false;
    if (isLetter(c)) {
      while (at_ < s_.size() && (isLetter(s_[at_]) || isDigit(s_[at_]))) ++at_;
      if (!validText(start, at_)) return {Kind::Error, {}};
      const std::string_view word = s_.substr(start, at_ - start);
      if (!isKeyword(word)) {
        semicolon_ = true;
        return {Kind::Identifier, word};
      }
      semicolon_ = word == "break" || word == "continue" || word == "fallthrough" ||
                   word == "return";
      return {Kind::Keyword, word};
    }
    if (isDigit(c) || (c == '.' && at_ + 1 < s_.size() && isDigit(s_[at_ + 1]))) {
      // Numbers never belong in the import part; one token is enough to reject them.
      while (at_ < s_.size() && (isLetter(s_[at_]) || isDigit(s_[at_]) || s_[at_] == '.')) ++at_;
      semicolon_ = true;
      return {Kind::Literal, s_.substr(start, at_ - start)};
    }
    if (c == '"' || c == '\'') {
      ++at_;
      while (true) {
        if (at_ >= s_.size() || s_[at_] == '\n') return {Kind::Error, {}};
        // Skips the escaped character, so that \" does not close the literal. Whether the escape
        // itself is valid is left to unquoteGo().
        if (s_[at_] == '\\') {
          if (at_ + 1 >= s_.size() || s_[at_ + 1] == '\n') return {Kind::Error, {}};
          at_ += 2;
          continue;
        }
        if (s_[at_] == static_cast<char>(c)) break;
        ++at_;
      }
      ++at_;
      if (!validText(start, at_)) return {Kind::Error, {}};
      semicolon_ = true;
      return {c == '"' ? Kind::String : Kind::Literal, s_.substr(start, at_ - start)};
    }
    if (c == '`') {
      // Raw strings have no escapes and may span lines, so the next backquote always closes them.
      const size_t end = s_.find('`', at_ + 1);
      if (end == std::string_view::npos || !validText(start, end)) return {Kind::Error, {}};
      at_ = end + 1;
      semicolon_ = true;
      return {Kind::String, s_.substr(start, at_ - start)};
    }
    ++at_;
    switch (c) {
      case '(': return {Kind::LeftParen, s_.substr(start, 1)};
      case ')': semicolon_ = true; return {Kind::RightParen, s_.substr(start, 1)};
      case ';': return {Kind::Semicolon, s_.substr(start, 1)};
      case '.': return {Kind::Period, s_.substr(start, 1)};
      case ']': case '}': semicolon_ = true; return {Kind::Other, s_.substr(start, 1)};
      // ++ and -- can end a statement while a single + or - cannot, so these pairs must be read as
      // one token. Other operators may come out one character at a time.
      case '+': case '-':
        if (at_ < s_.size() && s_[at_] == static_cast<char>(c)) {
          ++at_;
          semicolon_ = true;
        }
        return {Kind::Other, s_.substr(start, at_ - start)};
      default: break;
    }
    static constexpr std::string_view kOperators = "!%&*,/:<=>[]^{|}~";
    if (kOperators.find(static_cast<char>(c)) != std::string_view::npos)
      return {Kind::Other, s_.substr(start, 1)};
    return {Kind::Error, {}};  // not a character of Go source
  }

  std::string_view s_;
  size_t at_ = 0;
  bool semicolon_ = false;  // a line break here ends a statement
};

// token_ is the first token not yet consumed; each method leaves it on the token after what it
// accepted.
class ImportParser {
 public:
  explicit ImportParser(std::string_view source) : scanner_(source) { advance(); }

  // On false, `paths` may already hold some imports, so the caller must discard it.
  bool parse(std::vector<std::string>& paths) {
    if (!keyword("package")) return false;
    advance();
    if (token_.kind != Kind::Identifier) return false;
    advance();
    if (!endOfStatement()) return false;
    while (keyword("import")) {
      advance();
      if (token_.kind == Kind::LeftParen) {
        advance();
        // An Error token does not end this loop by itself: oneImport() refuses it. End leaves the
        // loop and fails the check for the closing parenthesis.
        while (token_.kind != Kind::RightParen && token_.kind != Kind::End)
          if (!oneImport(paths)) return false;
        if (token_.kind != Kind::RightParen) return false;
        advance();
        if (!endOfStatement()) return false;
      } else if (!oneImport(paths)) {
        return false;
      }
    }
    // The token after the imports has been scanned; a lexical error there counts too.
    return token_.kind != Kind::Error;
  }

 private:
  void advance() { token_ = scanner_.next(); }
  bool keyword(std::string_view word) const {
    return token_.kind == Kind::Keyword && token_.text == word;
  }

  // A semicolon, or a closing parenthesis or brace that makes it unnecessary.
  bool endOfStatement() {
    // The closing token is not consumed: in import ("fmt") the group's loop in parse() still has
    // to see the parenthesis.
    if (token_.kind == Kind::RightParen || (token_.kind == Kind::Other && token_.text == "}"))
      return true;
    if (token_.kind != Kind::Semicolon) return false;
    advance();
    return true;
  }

  bool oneImport(std::vector<std::string>& paths) {
    // The optional name before the path: an alias, "_" (scanned as an identifier) or ".".
    if (token_.kind == Kind::Identifier || token_.kind == Kind::Period) advance();
    if (token_.kind != Kind::String) return false;
    // A literal such as "a\qb" scans as a string but does not unquote; it is skipped without
    // failing the file.
    if (auto path = unquoteGo(token_.text)) paths.push_back(std::move(*path));
    advance();
    return endOfStatement();
  }

  Scanner scanner_;
  Token token_;
};

}  // namespace

// Does not rely on the scanner's checks: quotes, length and escapes are all tested here, and a
// failure gives no value rather than a partial one.
std::optional<std::string> unquoteGo(std::string_view literal) {
  if (literal.size() < 2) return std::nullopt;
  const char quote = literal.front();
  if (literal.back() != quote) return std::nullopt;
  const std::string_view body = literal.substr(1, literal.size() - 2);
  std::string out;
  out.reserve(body.size());
  if (quote == '`') {
    if (body.find('`') != std::string_view::npos) return std::nullopt;
    for (char c : body)
      if (c != '\r') out += c;
    return out;
  }
  if (quote != '"') return std::nullopt;
  for (size_t i = 0; i < body.size();) {
    const char c = body[i];
    if (c == '\n' || c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= body.size()) return std::nullopt;
    const char e = body[i + 1];
    i += 2;
    switch (e) {
      case 'a': out += '\a'; continue;
      case 'b': out += '\b'; continue;
      case 'f': out += '\f'; continue;
      case 'n': out += '\n'; continue;
      case 'r': out += '\r'; continue;
      case 't': out += '\t'; continue;
      case 'v': out += '\v'; continue;
      case '\\': out += '\\'; continue;
      case '"': out += '"'; continue;
      default: break;
    }
    if (e >= '0' && e <= '7') {
      // i already stands behind the first octal digit, so two more must remain. \377 gives 255,
      // the largest byte; \400 would be 256 and is refused.
      if (i + 2 > body.size()) return std::nullopt;
      uint32_t value = e - '0';
      for (size_t k = 0; k < 2; ++k) {
        const char d = body[i + k];
        if (d < '0' || d > '7') return std::nullopt;
        value = value * 8 + (d - '0');
      }
      if (value > 255) return std::nullopt;
      out += static_cast<char>(value);
      i += 2;
      continue;
    }
    size_t digits = 0;
    if (e == 'x') digits = 2;
    else if (e == 'u') digits = 4;
    else if (e == 'U') digits = 8;
    else return std::nullopt;
    if (i + digits > body.size()) return std::nullopt;
    // Eight hex digits fill exactly 32 bits, so the value cannot overflow before the range check.
    uint32_t value = 0;
    for (size_t k = 0; k < digits; ++k) {
      const int d = hexValue(body[i + k]);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<uint32_t>(d);
    }
    i += digits;
    if (e == 'x') {
      out += static_cast<char>(value);
      continue;
    }
    // Surrogate halves and values beyond the last code point have no UTF-8 form.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    appendUtf8(out, value);
  }
  return out;
}

std::optional<std::vector<std::string>> goImports(std::string_view source) {
  std::vector<std::string> paths;
  ImportParser parser(source);
  // No value means the head of the file is invalid; a valid file without imports gives an empty
  // list.
  if (!parser.parse(paths)) return std::nullopt;
  return paths;
}
