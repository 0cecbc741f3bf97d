#include "gzip.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

namespace {

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// deflate shrinks at most about 1032 to 1.
constexpr size_t kMostInflation = 1032;

}  // namespace

std::optional<std::string> gzip(std::string_view data, size_t limit) {
  const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(1));
  if (!compressor) return {};
  const size_t room = std::min(limit, libdeflate_gzip_compress_bound(compressor.get(), data.size()));
  // Room that is never written is never touched, so it costs no memory.
  const auto buffer = std::make_unique_for_overwrite<char[]>(room);
  const size_t size =
      libdeflate_gzip_compress(compressor.get(), data.data(), data.size(), buffer.get(), room);
  if (size == 0) return {};  // it does not fit within the limit
  return std::string(buffer.get(), size);
}

std::optional<std::string> gunzip(std::string_view data, size_t limit) {
  if (data.size() < 18) return {};
  const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return {};
  // A single member ends with its length modulo 2^32: a good first guess.
  const auto* tail = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
  size_t guess = size_t{tail[0]} | size_t{tail[1]} << 8 | size_t{tail[2]} << 16 |
                 size_t{tail[3]} << 24;
  guess = std::clamp<size_t>(guess, 1, std::max<size_t>(1, data.size() * kMostInflation));
  std::string out;
  for (size_t room = std::min(guess, limit);; room = std::min(limit, room * 2)) {
    out.resize(room + kReadAhead);
    size_t used = 0, written = 0;
    const libdeflate_result status = libdeflate_gzip_decompress_ex(
        decompressor.get(), data.data(), data.size(), out.data(), room, &used, &written);
    if (status == LIBDEFLATE_SUCCESS) {
      out.resize(written);
      return out;
    }
    if (status != LIBDEFLATE_INSUFFICIENT_SPACE || room >= limit) return {};
  }
}
