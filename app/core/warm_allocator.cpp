#include "core/warm_allocator.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the warming touched, so that it is not optimised away.
std::atomic<size_t> warmed{0};

}  // namespace

void warmAllocator() {
  const std::vector<std::string> small(1000, std::string(100, 'x'));
  const std::unique_ptr<char, decltype(&std::free)> large(
      static_cast<char*>(std::malloc(size_t(4) << 20)), &std::free);
  if (large) large.get()[0] = 1;
  warmed.fetch_add(small.size() + (large ? size_t(large.get()[0]) : 0), std::memory_order_relaxed);
}
