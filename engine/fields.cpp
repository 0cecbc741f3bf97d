/*
 * Splits text into views at blanks or NULs and counts its lines; the views point into the caller's
 * text, which must outlive them.
 */
#include "fields.h"

#include <algorithm>
#include <cstring>

// Returns the full count even when only `most` fit: "a b c" with most 2 stores a and b and returns
// 3. With most 0, `out` may be null.
size_t fields(std::string_view text, std::string_view* out, size_t most) {
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) {
      if (count < most) out[count] = text.substr(start, i - start);
      ++count;
    }
  }
  return count;
}

std::vector<std::string_view> fields(std::string_view text) {
  // One pass counts, the next fills.
  std::vector<std::string_view> out(fields(text, nullptr, 0));
  fields(text, out.data(), out.size());
  return out;
}

// A closing NUL yields a last empty item, and empty text yields one empty item.
std::vector<std::string_view> splitNul(std::string_view text) {
  std::vector<std::string_view> items;
  items.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\0')) + 1);
  while (true) {
    const size_t end = text.find('\0');
    if (end == std::string_view::npos) {
      items.push_back(text);
      return items;
    }
    items.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
}

// Gives -1 for content with a NUL. An unended last line counts: "a\nb" has 2 lines, empty content
// 0.
int64_t countLines(std::string_view content) {
  if (std::memchr(content.data(), '\0', content.size())) return -1;
  int64_t lines = std::count(content.begin(), content.end(), '\n');
  if (!content.empty() && content.back() != '\n') ++lines;
  return lines;
}
