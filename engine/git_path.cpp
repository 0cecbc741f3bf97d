/*
 * Turns a path field from git's line output back into the raw bytes of the path. Only text that
 * opens with a double quote is decoded, in one pass over what lies between the quotes; any
 * malformed quoting throws instead of giving a partial path.
 */
#include "git_path.h"

#include "failure.h"

namespace {

[[noreturn]] void invalid() { throw Failure("invalid syntax"); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string gitPath(std::string_view text) {
  if (text.empty() || text.front() != '"') return std::string(text);
  // The size check matters because in a lone quote character the first and last byte are the same
  // one.
  if (text.size() < 2 || text.back() != '"') invalid();
  const std::string_view inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"' || c == '\n') invalid();
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash with nothing after it means the final quote was itself escaped, so the text was
    // never closed.
    if (++i == inner.size()) invalid();
    switch (const char e = inner[i]) {
      case 'a': out.push_back('\a'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'v': out.push_back('\v'); break;
      case '\\': case '"': case '\'': out.push_back(e); break;
      case 'x': {
        const int high = i + 1 < inner.size() ? hexDigit(inner[i + 1]) : -1;
        const int low = i + 2 < inner.size() ? hexDigit(inner[i + 2]) : -1;
        if (high < 0 || low < 0) invalid();
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      default: {
        // Three octal digits give one byte, at most \377.
        int value = 0;
        // For \303 the value goes 3, 24, 195, which is byte 0xC3. A missing digit reads as 'x' and
        // is refused like any other non-octal character.
        for (size_t k = 0; k < 3; ++k) {
          const char d = i + k < inner.size() ? inner[i + k] : 'x';
          if (d < '0' || d > '7') invalid();
          value = value * 8 + (d - '0');
        }
        if (value > 255) invalid();
        out.push_back(static_cast<char>(value));
        // The loop's own ++i steps over the third digit.
        i += 2;
      }
    }
  }
  return out;
}
