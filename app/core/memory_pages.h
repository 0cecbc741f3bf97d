#pragma once
// Memory pages: the whole pages inside a byte range, and asking the kernel to
// fault such pages in, as if written, before their first writes need them.

#include <cstdint>

struct PageSpan {
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

// The whole pages of `page` bytes (a power of two) inside [from, to); empty
// (end <= begin) when none fits.
inline PageSpan wholePages(uintptr_t from, uintptr_t to, uintptr_t page = 4096) {
  return {(from + page - 1) & ~(page - 1), to & ~(page - 1)};
}

// Faults in [begin, end), page aligned, as if written. True for an empty
// span; false when the kernel cannot.
bool populateWrite(uintptr_t begin, uintptr_t end);
