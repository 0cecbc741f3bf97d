/*
 * Chooses source files by path and pulls import specifiers out of their text with small
 * hand-written scanners. parseImports picks the scanner by extension: Go text goes to goImports,
 * Python is read line by line, and the rest runs through a tokenizer that remembers its last two
 * tokens. For Python, fromImport splits a line into base and name list, and addNames turns that
 * list into specifiers. The helpers pass views into the caller's text, and names are copied only
 * when they join the result.
 */
#include "import_parsers.h"

#include "go_imports.h"

namespace {

std::string_view lastElement(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Looks only at the last path element, so a dot in a folder name does not count: "a.b/Makefile"
// has no extension. The result keeps its dot, as in ".py".
std::string_view extension(std::string_view path) {
  const std::string_view name = lastElement(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The \s class of the from-import rule: no vertical tab.
bool isRuleSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Counts without overlap, so six quotes in a row hold two triple quotes. The needle must not be
// empty, or the search would never advance.
size_t count(std::string_view text, std::string_view needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size()))
    ++n;
  return n;
}

// "from <[.\w]+> import <rest>": the base and the rest when the line has that form.
bool fromImport(std::string_view line, std::string_view& base, std::string_view& rest) {
  if (line.substr(0, 4) != "from") return false;
  size_t i = 4;
  const size_t gap = i;
  while (i < line.size() && isRuleSpace(line[i])) ++i;
  if (i == gap) return false;
  const size_t start = i;
  while (i < line.size() && (isWordChar(line[i]) || line[i] == '.')) ++i;
  if (i == start) return false;
  base = line.substr(start, i - start);
  const size_t gap2 = i;
  while (i < line.size() && isRuleSpace(line[i])) ++i;
  if (i == gap2 || line.substr(i, 6) != "import") return false;
  i += 6;
  const size_t gap3 = i;
  while (i < line.size() && isRuleSpace(line[i])) ++i;
  if (i == gap3) return false;
  // The rest needs one character; what the space run gave back can only be space,
  // which yields no name, so an empty rest is as good as no match.
  rest = line.substr(i);
  return true;
}

void addNames(std::string_view base, std::string_view list, std::vector<std::string>& names) {
  // Strips the brackets around a list: with base "a.b", "(c as d, e)" becomes "c as d, e" and
  // yields "a.b:c" and "a.b:e", since only the first word of each piece is kept.
  while (!list.empty() && (list.front() == ' ' || list.front() == '(' || list.front() == ')'))
    list.remove_prefix(1);
  while (!list.empty() && (list.back() == ' ' || list.back() == '(' || list.back() == ')'))
    list.remove_suffix(1);
  size_t start = 0;
  // The bound is inclusive so that the piece after the last comma is read too; start then passes
  // the end and stops the loop.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view piece = list.substr(start, end - start);
    start = end + 1;
    while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
    size_t word = 0;
    while (word < piece.size() && !isSpace(piece[word])) ++word;
    // A trailing comma or an empty list leaves a piece without a word.
    if (word == 0) continue;
    if (base.empty()) {
      names.emplace_back(piece.substr(0, word));
    } else {
      std::string name;
      name.reserve(base.size() + 1 + word);
      name += base;
      name += ':';
      name += piece.substr(0, word);
      names.push_back(std::move(name));
    }
  }
}

// Byte classes of the script tokenizer.
enum : unsigned char { kOther = 0, kSpace = 1, kStart = 2, kDigit = 4, kQuote = 8, kSlash = 16 };

// Built at compile time; bytes not set here stay kOther. Each class is its own bit, so one mask
// can test for several.
struct ScriptClasses {
  unsigned char of[256] = {};
  constexpr ScriptClasses() {
    for (int c = 'a'; c <= 'z'; ++c) of[c] = kStart;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = kStart;
    for (int c = 0x80; c < 0x100; ++c) of[c] = kStart;  // non-ASCII letters, taken whole
    of[static_cast<unsigned char>('_')] = kStart;
    for (int c = '0'; c <= '9'; ++c) of[c] = kDigit;
    for (char c : {' ', '\t', '\n', '\r'}) of[static_cast<unsigned char>(c)] = kSpace;
    for (char c : {'"', '\'', '`'}) of[static_cast<unsigned char>(c)] = kQuote;
    of[static_cast<unsigned char>('/')] = kSlash;
  }
};
constexpr ScriptClasses kScript;

}  // namespace

bool supported(std::string_view path) {
  if (lastElement(path) == "go.mod") return true;
  const std::string_view ext = extension(path);
  return ext == ".go" || ext == ".py" || ext == ".js" || ext == ".ts" || ext == ".jsx" ||
         ext == ".tsx";
}

// Compares whole path elements: "vendor/a.go" is excluded but "vendors/a.go" is not. The last
// element is tested as well.
bool excluded(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(start, end - start);
    if (element == ".venv" || element == "vendor" || element == "__pycache__" ||
        element == "node_modules")
      return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::string> pythonImports(std::string_view content) {
  std::vector<std::string> names;
  std::string_view block;  // delimiter of the open triple-quoted block, if any
  size_t start = 0;
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = trim(content.substr(start, end - start));
    start = end + 1;
    // Inside a block, lines are only searched for the closing delimiter; the line that holds it is
    // skipped whole.
    if (!block.empty()) {
      if (line.find(block) != std::string_view::npos) block = {};
      continue;
    }
    // An odd count leaves a block open after this line; a docstring that opens and closes on one
    // line counts two and changes nothing.
    if (count(line, "\"\"\"") % 2 == 1) block = "\"\"\"";
    if (count(line, "'''") % 2 == 1) block = "'''";
    if (!block.empty()) continue;
    line = line.substr(0, line.find('#'));
    std::string_view base, list;
    if (fromImport(line, base, list)) {
      addNames(base, list, names);
    } else if (line.substr(0, 7) == "import ") {
      // An empty base makes addNames write the module alone: "import a.b as c, d" yields "a.b" and
      // "d".
      addNames({}, line.substr(7), names);
    }
  }
  return names;
}

std::vector<std::string> scriptImports(std::string_view s) {
  // Only the two tokens before a literal matter, so tokens are kept as what they can mean.
  enum class Seen : unsigned char { Other, From, Import, Require, Paren };
  std::vector<std::string> names;
  // In require("x") the literal has Paren just before it and Require before that, hence the memory
  // of two tokens.
  Seen before = Seen::Other, earlier = Seen::Other;
  const auto push = [&](Seen token) {
    earlier = before;
    before = token;
  };
  const auto at = [&](size_t i) { return kScript.of[static_cast<unsigned char>(s[i])]; };
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned char kind = at(i);
    if (kind == kSpace) {
      ++i;
      continue;
    }
    if (kind == kStart) {
      const size_t start = i;
      while (++i < n && (at(i) & (kStart | kDigit))) {
      }
      const std::string_view word = s.substr(start, i - start);
      push(word == "from" ? Seen::From
           : word == "import" ? Seen::Import
           : word == "require" ? Seen::Require
                               : Seen::Other);
      continue;
    }
    // Comments push no token, so one between from and its literal does not hide the import.
    if (kind == kSlash && i + 1 < n && s[i + 1] == '/') {
      const size_t end = s.find('\n', i + 2);
      i = end == std::string_view::npos ? n : end;
      continue;
    }
    if (kind == kSlash && i + 1 < n && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;  // unterminated: the rest is comment
      continue;
    }
    if (kind == kQuote) {
      const char quote = s[i];
      const size_t start = i++;
      bool closed = false;
      while (i < n) {
        const char d = s[i];
        if (d == quote) {
          closed = true;
          ++i;
          break;
        }
        if (d == '\n' && quote != '`') break;  // quoted literals end at the line; left open
        // Steps over the escaped character too, so an escaped quote does not close the literal.
        if (d == '\\' && i + 1 < n && (s[i + 1] != '\n' || quote == '`')) {
          i += 2;
          continue;
        }
        ++i;
      }
      const bool specifier = quote != '`' && closed &&
                             (before == Seen::From || before == Seen::Import ||
                              (before == Seen::Paren &&
                               (earlier == Seen::Require || earlier == Seen::Import)));
      // Here i is past the closing quote: for "ab" at 0 it is 4, and 4 - 0 - 2 leaves the two
      // inner characters. Escapes are copied as written.
      if (specifier) names.emplace_back(s.substr(start + 1, i - start - 2));
      push(Seen::Other);
      continue;
    }
    push(s[i] == '(' ? Seen::Paren : Seen::Other);
    ++i;
  }
  return names;
}

// Extensions other than .go and .py fall through to the script scanner, so the caller must filter
// paths first, go.mod among them.
std::optional<std::vector<std::string>> parseImports(std::string_view file,
                                                     std::string_view content) {
  const std::string_view ext = extension(file);
  if (ext == ".go") return goImports(content);
  if (ext == ".py") return pythonImports(content);
  return scriptImports(content);
}
