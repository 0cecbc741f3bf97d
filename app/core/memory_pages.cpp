/*
 * Asks the kernel to prefault pages through madvise where the system headers define that request.
 */
#include "core/memory_pages.h"

#include <sys/mman.h>

bool populateWrite(uintptr_t begin, uintptr_t end) {
#ifdef MADV_POPULATE_WRITE
  return end <= begin || madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
  (void)begin, (void)end;
  return false;
#endif
}
