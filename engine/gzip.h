#pragma once
// gzip members (RFC 1952) through libdeflate: compression at the fastest
// level and bounded decompression, so a damaged or hostile value cannot
// exhaust memory.

#include "bytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One gzip member holding `data`; nothing when the compressed bytes would exceed `limit`.
std::optional<std::string> gzip(std::string_view data, size_t limit);

// Spare capacity left after an inflated value, for parsers that read ahead.
inline constexpr size_t kReadAhead = 64;

// The content of the first gzip member of `data` (what follows it is not read),
// with at least kReadAhead bytes of spare room; nothing when the data is
// damaged or would inflate past `limit` bytes.
std::optional<Bytes> gunzip(std::string_view data, size_t limit);
