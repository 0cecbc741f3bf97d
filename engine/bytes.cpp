/*
 * Hands whole memory pages back to the system while their buffer stays allocated.
 */
#include "bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void Bytes::release(std::string_view part) {
  if (part.empty() || !holds(part)) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // The start rounds up and the end down, sparing neighbours on shared pages: with 4096-byte
  // pages, 5000 to 13000 becomes 8192 to 12288.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(part.data()) + page - 1) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(part.data()) + part.size()) / page * page;
  // Advice only: memory that stays is freed with the buffer.
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
