#include "gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int kGzipWindow = 15 + 16;  // deflate window with a gzip wrapper
constexpr size_t kChunk = size_t{1} << 20;

// zlib counts in unsigned int; feed it at most this much at once.
constexpr size_t kStep = UINT_MAX / 2;

}  // namespace

std::optional<std::string> gzip(std::initializer_list<std::string_view> parts, size_t limit) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  out.resize(std::min(limit + 1, std::max<size_t>(total / 4, 4096)));
  size_t used = 0;
  bool ok = true;
  const auto run = [&](std::string_view input, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    while (true) {
      if (used == out.size()) {
        if (out.size() > limit) return false;
        out.resize(std::min(limit + 1, out.size() + std::max(out.size() / 2, kChunk)));
      }
      const size_t room = std::min(out.size() - used, kStep);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z.avail_out = static_cast<uInt>(room);
      const int status = deflate(&z, flush);
      used += room - z.avail_out;
      if (status == Z_STREAM_ERROR) return false;
      if (flush == Z_FINISH ? status == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0)
        return used <= limit;
      if (used > limit) return false;
    }
  };
  for (std::string_view part : parts) {
    while (ok && !part.empty()) {
      const size_t take = std::min(part.size(), kStep);
      ok = run(part.substr(0, take), Z_NO_FLUSH);
      part.remove_prefix(take);
    }
  }
  if (ok) ok = run({}, Z_FINISH);
  deflateEnd(&z);
  if (!ok) return {};
  out.resize(used);
  return out;
}

std::optional<std::string> gunzip(std::string_view data, size_t limit) {
  z_stream z{};
  if (inflateInit2(&z, kGzipWindow) != Z_OK) return {};
  std::string out;
  // A single member ends with its length modulo 2^32: a good first guess.
  size_t guess = kChunk;
  if (data.size() >= 18) {
    const auto* tail = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
    guess = std::max<size_t>(guess, size_t{tail[0]} | size_t{tail[1]} << 8 |
                                        size_t{tail[2]} << 16 | size_t{tail[3]} << 24);
  }
  // deflate shrinks at most about 1032 to 1, so a larger claim is a lie.
  guess = std::min(guess, data.size() * 1032);
  out.resize(std::min(limit + 1, guess + 1));
  size_t used = 0;
  int status = Z_OK;
  while (true) {
    if (z.avail_in == 0 && !data.empty()) {
      const size_t take = std::min(data.size(), kStep);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      z.avail_in = static_cast<uInt>(take);
      data.remove_prefix(take);
    }
    if (used == out.size()) {
      if (out.size() > limit) break;
      out.resize(std::min(limit + 1, out.size() + std::max(out.size() / 2, kChunk)));
    }
    const size_t room = std::min(out.size() - used, kStep);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    z.avail_out = static_cast<uInt>(room);
    status = inflate(&z, Z_NO_FLUSH);
    used += room - z.avail_out;
    if (status != Z_OK) break;
    if (z.avail_in == 0 && data.empty() && z.avail_out > 0) break;  // cut short
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END || used > limit) return {};
  out.resize(used);
  return out;
}
