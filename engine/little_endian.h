#pragma once
// Unsigned numbers kept in a given count of bytes, least significant first,
// as gzip headers and the cache's listings hold them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends the low `bytes` bytes of `value`.
inline void putLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The number in the `bytes` bytes from `at`, which must lie within `in`.
inline uint64_t littleEndian(std::string_view in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}
