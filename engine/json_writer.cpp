/*
 * Appends JSON to the caller's string, which must outlive the writer, and holds UTF-8 helpers.
 * Strings are copied in runs of plain bytes, with escapes written between them and
 * utf8SequenceLength judging whatever starts at 0x80 or above. Commas come from a stack with one
 * flag per open container: key consults it through element, while array elements need a call to
 * element before each value.
 */
#include "json_writer.h"

#include <charconv>

size_t utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of codes below 0x80.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before the later bytes are read, so a sequence cut off by the end counts as invalid.
  if (s.size() < length) return 0;
  if (b(1) < low || b(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return length;
}

// The value of one hexadecimal digit, or -1.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// U+20AC takes three bytes: 0x20AC >> 12 is 2, giving 0xE2, then the lower two groups of six bits
// give 0x82 and 0xAC.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

namespace {

// Bytes written as they are: printable ASCII but the quote, the backslash and
// the three characters of HTML.
struct PlainBytes {
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x7f; ++c) plain[c] = true;
    for (const char c : {'"', '\\', '<', '>', '&'}) plain[static_cast<unsigned char>(c)] = false;
  }
};
constexpr PlainBytes kPlain;

}  // namespace

void JsonWriter::text(std::string_view value) {
  static const char kHex[] = "0123456789abcdef";
  out_ += '"';
  size_t i = 0;
  while (i < value.size()) {
    size_t run = i;
    while (run < value.size() && kPlain.plain[static_cast<unsigned char>(value[run])]) ++run;
    if (run > i) {
      out_.append(value.data() + i, run - i);
      i = run;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      const size_t length = utf8SequenceLength(value.substr(i));
      if (length == 0) {
        out_ += "\\ufffd";
        ++i;
      } else if (length == 3 && c == 0xE2 && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(value[i + 2]) & 0xFE) == 0xA8) {
        // U+2028 is E2 80 A8 and U+2029 is E2 80 A9; the 0xFE mask above lets both in.
        out_ += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        i += 3;
      } else {
        out_.append(value.data() + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      case '<': out_ += "\\u003c"; break;
      case '>': out_ += "\\u003e"; break;
      case '&': out_ += "\\u0026"; break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        } else {
          // Only 0x7f gets here, as it is neither plain nor below 0x20.
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

void JsonWriter::number(int64_t value) {
  // The longest value, -9223372036854775808, has 20 characters, so the conversion always fits.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out_.append(buffer, end);
}

void JsonWriter::key(std::string_view name) {
  element();
  text(name);
  out_ += ':';
}

// Needs an open container, since back() on an empty stack is undefined. For [1,2] the first call
// only sets the flag and the second writes the comma.
void JsonWriter::element() {
  if (started_.back()) out_ += ',';
  started_.back() = true;
}
