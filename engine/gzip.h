#pragma once
// gzip members (RFC 1952) through libdeflate: compression at the fastest
// level and bounded decompression, so a damaged or hostile value cannot
// exhaust memory.

#include "bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One gzip member holding `data`; nothing when the compressed bytes would exceed `limit`.
std::optional<std::string> gzip(std::string_view data, size_t limit);

// A piece of a member gzip wrote that stands alone: its compressed bytes
// inflate to `size` plain bytes whose checksum is `crc`, without reference to
// what comes before, and they do not end the stream.
struct PackedPiece {
  size_t plainAt = 0;  // in what the member inflates to
  size_t size = 0;
  uint32_t crc = 0;
  std::string_view packed;  // a view into the member
  // The plain bytes the checksum was taken of, where they lay then: bytes
  // found there again are taken for the same without a second checksum, so
  // they must not have changed.
  const char* plain = nullptr;
};

// The pieces of a member gzip wrote that stand alone; none for another member.
// Their checksums are those of `plain`, what the member inflates to.
std::vector<PackedPiece> packedPieces(std::string_view member, std::string_view plain);

// A member gzip wrote in pieces, as it lies: its header (which lists the
// pieces), the compressed bytes of each piece with their checksum, and its
// trailer; they join into the member again in this order.
struct PackedMember {
  std::string_view header;
  std::vector<std::string_view> pieces;
  std::vector<uint32_t> crcs;  // of each piece's compressed bytes
  std::string_view trailer;
};

// How `member` lies in pieces; nothing for a member gzip did not cut into
// pieces, or for more bytes than the member.
std::optional<PackedMember> packedMember(std::string_view member);

// As gzip(), taking the compressed bytes of `known` pieces instead of
// compressing their plain bytes again wherever `data` holds those at the
// given offsets (checked by their checksums).
std::optional<std::string> gzip(std::string_view data, size_t limit,
                                const std::vector<std::pair<size_t, PackedPiece>>& known);

// The same for the parts given joined, without joining them: a long part
// starts and ends pieces of its own, so that a later value that holds it can
// take its pieces as they are.
std::optional<std::string> gzip(const std::vector<std::string_view>& parts, size_t limit,
                                const std::vector<std::pair<size_t, PackedPiece>>& known);

// Spare capacity left after an inflated value, for parsers that read ahead.
inline constexpr size_t kReadAhead = 64;

// The content of the first gzip member of `data` (what follows it is not read),
// with at least kReadAhead bytes of spare room; nothing when the data is
// damaged or would inflate past `limit` bytes.
std::optional<Bytes> gunzip(std::string_view data, size_t limit);

// At most the first `size` plain bytes of a gzip member, read without its
// checksum: only for a guess that a whole read then confirms or refutes.
std::string gunzipFront(std::string_view data, size_t size);
