// A long answer's buffer given back page by page as it is written out.

#include "bytes.h"
#include "request.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace {

Bytes noise(size_t size, unsigned seed) {
  Bytes bytes(size);
  bytes.resize(size);
  std::mt19937 random(seed);
  for (size_t i = 0; i < size; ++i) bytes.data()[i] = char(random() % 255 + 1);
  return bytes;
}

TEST(Bytes, AReleasedPartReadsAsZerosOnlyWithinItsWholePages) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  struct Case {
    const char* name;
    size_t from, size;  // of the part, in the buffer
  };
  for (const Case& c : {Case{"pages", 0, 8 * page}, Case{"unaligned", page / 3, 5 * page},
                        Case{"within one page", page + 10, page - 20},
                        Case{"to the end", 3 * page + 1, 61 * page - 1}, Case{"empty", page, 0}}) {
    Bytes bytes = noise(64 * page, 1);
    const std::string before(bytes.view());
    // Where whole pages of the part lie, relative to the buffer's start.
    const auto start = reinterpret_cast<uintptr_t>(bytes.data());
    const uintptr_t first = (start + c.from + page - 1) / page * page - start;
    const uintptr_t last = (start + c.from + c.size) / page * page - start;
    bytes.release(bytes.view().substr(c.from, c.size));
    for (size_t i = 0; i < bytes.size(); ++i) {
      const bool released = i >= first && i < last;
      if (released ? bytes.data()[i] != 0 : bytes.data()[i] != before[i]) {
        ADD_FAILURE() << c.name << ": byte " << i;
        break;
      }
    }
  }
  // Bytes that are not the buffer's are never touched.
  Bytes bytes = noise(4 * page, 2);
  const std::string other(8 * page, 'x');
  bytes.release(other);
  EXPECT_EQ(other, std::string(8 * page, 'x'));
}

TEST(WriteAll, HearsOfBytesOnlyOnceTheyAreWritten) {
  // Giving written bytes back at once must not change what the reader gets.
  const Bytes original = noise(size_t{6} << 20, 3);
  Bytes bytes = noise(size_t{6} << 20, 3);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string read;
  std::thread reader([&] {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) read.append(buffer, size_t(n));
  });
  EncodedPieces parts;
  parts.emplace_back(std::string("front,"));
  parts.emplace_back(std::in_place_type<std::string_view>, bytes.view().substr(0, 4 << 20));
  parts.emplace_back(std::string(",middle,"));
  parts.emplace_back(std::in_place_type<std::string_view>, bytes.view().substr(4 << 20));
  size_t heard = 0;
  writeAll(ends[1], parts, [&](std::string_view written) {
    heard += written.size();
    bytes.release(written);
  });
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(heard, original.size());
  EXPECT_TRUE(read == "front," + std::string(original.view().substr(0, 4 << 20)) + ",middle," +
                          std::string(original.view().substr(4 << 20)));
}

}  // namespace
