#pragma once
// Small splitters for git's plain-text formats. The views point into the
// text they were cut from, so that text must outlive them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The space- or tab-separated fields of `text`, empty ones dropped.
std::vector<std::string_view> fields(std::string_view text);

// The same fields without allocating: the first `most` go to `out`; returns
// how many there are in all.
size_t fields(std::string_view text, std::string_view* out, size_t most);

// The items between NUL bytes; the text after the last NUL is the last item
// (empty when the text ends with a NUL).
std::vector<std::string_view> splitNul(std::string_view text);

// Lines of a text: its line feeds, plus one for an unterminated last line;
// -1 when it holds a NUL byte.
int64_t countLines(std::string_view content);
