#include "gzip.h"

#include "history.h"
#include "little_endian.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// deflate shrinks at most about 1032 to 1.
constexpr size_t kMostInflation = 1032;

// Large values are compressed in independent pieces, one per worker, and the
// pieces are listed in the header's extra field so that they can be inflated
// side by side too. Any gzip reader still sees one ordinary member.
constexpr size_t kPiece = size_t{1} << 20;
constexpr unsigned char kListId[2] = {'V', 'p'};
constexpr size_t kPieceEntry = 8;  // compressed and plain size, 4 bytes each
constexpr size_t kMostPieces = (65535 - 4) / kPieceEntry;
// A last block with nothing in it (fixed codes, at once the end of block), as
// deflate writes when it finishes without input.
constexpr char kEmptyLastBlock[2] = {'\x03', '\x00'};

// What one thread takes in about a millisecond, about the cost of starting
// a few helpers: taking checksums, inflating and compressing.
constexpr size_t kChecksumShare = size_t{8} << 20;
constexpr size_t kInflateShare = size_t{1} << 20;
constexpr size_t kDeflateShare = size_t{128} << 10;

// Runs work(i) for every i below `count` over the usable processors, on no
// more threads than `shares` (the work's size in what one thread takes in a
// millisecond, rounded up) keep busy.
template <typename Work>
void inParallel(size_t count, size_t shares, Work work) {
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::jthread> workers;
  const size_t helpers = std::clamp<size_t>(std::min(count, shares), 1, usableProcessors()) - 1;
  try {
    for (size_t i = 0; i < helpers; ++i) workers.emplace_back(worker);
  } catch (const std::system_error&) {
    // Fewer helpers only make it slower: this thread does the rest.
  }
  worker();
}

// Parts of at least this size start and end pieces of their own, so that a
// later value holding them can take their pieces as they are; shorter parts
// are joined with their neighbours.
constexpr size_t kOwnPieces = size_t{64} << 10;
constexpr size_t kEvenPieces = 4 * kOwnPieces;

struct Piece {
  size_t at = 0, size = 0;           // of its plain bytes in the value
  std::string_view plain;            // within one part, or `joined`
  std::string joined;                // short parts copied together
  const PackedPiece* known = nullptr;  // compressed bytes taken as they are
  Bytes packed;  // raw deflate, ending on a byte boundary; room never used is never touched
  uint32_t crc = 0;
  bool ok = false;
};

// One raw deflate stream's state per thread, made once and reset for each
// piece: making it maps and clears a few hundred kilobytes, which costs more
// than compressing a short piece.
class Deflater {
 public:
  Deflater() { ready_ = deflateInit2(&stream_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  // The stream, as a fresh one; nothing when it could not be made.
  z_stream* fresh() {
    if (!ready_ || deflateReset(&stream_) != Z_OK) return nullptr;
    return &stream_;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

// Pieces shorter than this are kept as they are, in one stored block:
// compressing a few bytes costs more time than it saves room.
constexpr size_t kStoredPiece = 4096;

// `plain` (shorter than kStoredPiece) as one stored deflate block starting on
// a byte boundary; the stream's last block if `last`. It ends on one too.
Bytes storedBlock(std::string_view plain, bool last) {
  std::string head(1, last ? '\1' : '\0');  // the last-block bit, type 00, padding
  const auto size = static_cast<uint16_t>(plain.size());
  putLittleEndian(head, size, 2);
  putLittleEndian(head, static_cast<uint16_t>(~size), 2);
  Bytes out(head.size() + plain.size());
  out.resize(head.size() + plain.size());
  std::memcpy(out.data(), head.data(), head.size());
  std::memcpy(out.data() + head.size(), plain.data(), plain.size());
  return out;
}

std::string_view packedBytes(const Piece& piece) {
  return piece.known ? piece.known->packed : piece.packed.view();
}

// The value (its parts joined) cut into pieces of at most kPiece bytes,
// around the known pieces found within one part at their offsets; the last
// piece is always compressed afresh, as it ends the stream. A long part of
// at most kEvenPieces bytes is cut into even pieces of at least kOwnPieces:
// a change within it, such as a path added to a list, then compresses only
// the piece it falls in again.
std::vector<Piece> cut(const std::vector<std::string_view>& parts, size_t total,
                       const std::vector<std::pair<size_t, PackedPiece>>& known) {
  std::vector<Piece> pieces;
  // Short parts waiting to be joined into a piece.
  std::vector<std::string_view> waiting;
  size_t waitingAt = 0, waitingSize = 0;
  const auto join = [&] {
    if (waitingSize == 0) return;
    Piece piece;
    piece.at = waitingAt;
    piece.size = waitingSize;
    if (waiting.size() == 1) {
      piece.plain = waiting.front();
    } else {
      piece.joined.reserve(waitingSize);
      for (const std::string_view part : waiting) piece.joined += part;
    }
    pieces.push_back(std::move(piece));
    waiting.clear();
    waitingSize = 0;
  };
  // Fresh pieces of a long part's bytes [from, to), part starting at `base`.
  const auto fresh = [&](std::string_view part, size_t base, size_t from, size_t to) {
    const size_t even =
        part.size() <= kEvenPieces ? std::max<size_t>(1, (to - from) / kOwnPieces) : 0;
    for (size_t at = from, i = 0; at < to; ++i) {
      const size_t size = even ? (to - from) * (i + 1) / even - (at - from) : std::min(kPiece, to - at);
      Piece piece;
      piece.at = at;
      piece.size = size;
      piece.plain = part.substr(at - base, size);
      pieces.push_back(std::move(piece));
      at += size;
    }
  };
  auto next = known.begin();
  size_t base = 0;
  for (const std::string_view part : parts) {
    const size_t end = base + part.size();
    if (part.size() < kOwnPieces) {
      for (std::string_view rest = part; !rest.empty();) {
        if (waitingSize == 0) waitingAt = base + (part.size() - rest.size());
        const size_t take = std::min(rest.size(), kPiece - waitingSize);
        waiting.push_back(rest.substr(0, take));
        waitingSize += take;
        rest.remove_prefix(take);
        if (waitingSize == kPiece) join();
      }
    } else {
      join();
      size_t at = base;
      for (; next != known.end() && next->first < end; ++next) {
        const auto& [offset, piece] = *next;
        // A short piece is compressed again with the bytes beside it: taken
        // as it is, every value that grows a long part at one place would add
        // one more short piece there.
        if (offset < at || piece.size < kOwnPieces || offset + piece.size > end ||
            offset + piece.size >= total)
          continue;
        fresh(part, base, at, offset);
        Piece taken;
        taken.at = offset;
        taken.size = piece.size;
        taken.plain = part.substr(offset - base, piece.size);
        taken.known = &piece;
        pieces.push_back(std::move(taken));
        at = offset + piece.size;
      }
      fresh(part, base, at, end);
    }
    base = end;
  }
  join();
  return pieces;
}

// Each piece is compressed without reference to the others and ends with a
// full flush (all but the last), so the pieces join into one deflate stream.
std::optional<std::string> gzipPieces(const std::vector<std::string_view>& parts,
                                      size_t plainSize, size_t limit,
                                      const std::vector<std::pair<size_t, PackedPiece>>& known) {
  std::vector<Piece> pieces = cut(parts, plainSize, known);
  const size_t count = pieces.size();
  if (count > kMostPieces) return {};
  size_t fresh = 0;  // bytes to compress, if every known piece holds
  for (const Piece& piece : pieces)
    if (!piece.known) fresh += piece.size;
  const size_t shares =
      plainSize / kChecksumShare + 1 + (fresh + kDeflateShare - 1) / kDeflateShare;
  inParallel(count, shares, [&](size_t i) {
    Piece& piece = pieces[i];
    const std::string_view plain = piece.joined.empty() ? piece.plain : piece.joined;
    // A known piece's bytes that lie where its checksum was taken are its own.
    piece.crc = piece.known && piece.known->plain == plain.data() && piece.known->size == plain.size()
                    ? piece.known->crc
                    : static_cast<uint32_t>(libdeflate_crc32(0, plain.data(), plain.size()));
    if (piece.known && piece.known->crc == piece.crc) {
      piece.ok = true;
      return;
    }
    piece.known = nullptr;  // not the bytes it stood for: compressed afresh
    const bool last = i + 1 == count;
    if (plain.size() < kStoredPiece) {
      piece.packed = storedBlock(plain, last);
      piece.ok = true;
      std::string().swap(piece.joined);
      return;
    }
    thread_local Deflater deflater;
    z_stream* const stream = deflater.fresh();
    if (!stream) return;
    const size_t room = deflateBound(stream, plain.size()) + 16;
    piece.packed = Bytes(room);
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream->avail_in = static_cast<uInt>(plain.size());
    stream->next_out = reinterpret_cast<Bytef*>(piece.packed.data());
    stream->avail_out = static_cast<uInt>(room);
    const int status = deflate(stream, last ? Z_FINISH : Z_FULL_FLUSH);
    piece.ok = (last ? status == Z_STREAM_END : status == Z_OK && stream->avail_out > 0) &&
               stream->avail_in == 0;
    piece.packed.resize(room - stream->avail_out);
    std::string().swap(piece.joined);
  });
  size_t packedSize = 0;
  for (const Piece& piece : pieces) {
    if (!piece.ok) return {};
    packedSize += packedBytes(piece).size();
  }
  const size_t listSize = count * kPieceEntry;
  const size_t total = 12 + 4 + listSize + packedSize + 8;
  if (total > limit) return {};
  std::string out;
  out.reserve(total);
  out += "\x1f\x8b\x08\x04";  // deflate, with an extra field
  out.append(4, '\0');        // no time
  out.push_back('\0');       // no level hint
  out.push_back('\3');       // Unix
  const size_t extra = 4 + listSize;
  putLittleEndian(out, extra, 2);
  out.push_back(static_cast<char>(kListId[0]));
  out.push_back(static_cast<char>(kListId[1]));
  putLittleEndian(out, listSize, 2);
  uLong crc = 0;
  for (const Piece& piece : pieces) {
    putLittleEndian(out, packedBytes(piece).size(), 4);
    putLittleEndian(out, piece.size, 4);
    crc = crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.size));
  }
  for (Piece& piece : pieces) {
    out += packedBytes(piece);
    piece.packed = Bytes();
  }
  putLittleEndian(out, crc, 4);
  putLittleEndian(out, plainSize, 4);
  return out;
}

struct Span {
  size_t from, packed, at, plain;  // compressed offset and size, plain offset and size
};

// The pieces our own compression listed in a member's header, with the
// member's checksum and plain size; nothing when the list is absent or does
// not describe this member exactly.
struct Listed {
  std::vector<Span> spans;
  uint32_t crc = 0;
  size_t plain = 0;
};

std::optional<Listed> listedPieces(std::string_view data, size_t limit) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (data.size() < 18 || bytes[0] != 0x1f || bytes[1] != 0x8b || bytes[2] != 8 || bytes[3] != 4)
    return {};
  const size_t extra = littleEndian(data, 10, 2);
  if (extra < 4 || bytes[12] != kListId[0] || bytes[13] != kListId[1]) return {};
  const size_t listSize = littleEndian(data, 14, 2);
  if (listSize + 4 != extra || listSize == 0 || listSize % kPieceEntry != 0 ||
      12 + extra > data.size())
    return {};
  const size_t count = listSize / kPieceEntry;
  Listed listed;
  listed.spans.resize(count);
  size_t from = 12 + extra, at = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 16 + i * kPieceEntry;
    listed.spans[i] = {from, littleEndian(data, entry, 4), at, littleEndian(data, entry + 4, 4)};
    from += listed.spans[i].packed;
    at += listed.spans[i].plain;
    if (listed.spans[i].packed == 0 || from > data.size() || at > limit) return {};
  }
  if (from + 8 > data.size() || littleEndian(data, from + 4, 4) != static_cast<uint32_t>(at))
    return {};
  listed.crc = static_cast<uint32_t>(littleEndian(data, from, 4));
  listed.plain = at;
  return listed;
}

// The pieces our own compression listed, inflated side by side; nothing when
// the list is absent or does not describe this member exactly, so that the
// whole member is then read in one pass.
std::optional<Bytes> gunzipPieces(std::string_view data, size_t limit) {
  const std::optional<Listed> listed = listedPieces(data, limit);
  if (!listed) return {};
  const std::vector<Span>& spans = listed->spans;
  const size_t count = spans.size();
  const size_t at = listed->plain;
  const uint32_t expected = listed->crc;

  Bytes out(at + kReadAhead);
  out.resize(at);
  std::vector<uint32_t> crcs(count);
  std::atomic<bool> failed{false};
  inParallel(count, (at + kInflateShare - 1) / kInflateShare, [&](size_t i) {
    if (failed) return;
    const Span& span = spans[i];
    const bool last = i + 1 == count;
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
      failed = true;
      return;
    }
    // A piece in the middle must end exactly between two blocks, on a byte
    // boundary, and not in the last block: then a reader of the whole stream
    // would start the next piece in the state this one started in. Such a
    // piece followed by an empty last block is a whole stream of its own,
    // which the faster one-buffer inflater reads; a piece that ends anywhere
    // else does not inflate to its size from all of its bytes. A reference
    // into an earlier piece fails too, as it would be too far back.
    std::string_view packed(data.substr(span.from, span.packed));
    std::string ended;
    if (!last) {
      ended.reserve(packed.size() + sizeof kEmptyLastBlock);
      ended.append(packed).append(kEmptyLastBlock, sizeof kEmptyLastBlock);
      packed = ended;
    }
    size_t used = 0, written = 0;
    const libdeflate_result status = libdeflate_deflate_decompress_ex(
        decompressor.get(), packed.data(), packed.size(), out.data() + span.at, span.plain, &used,
        &written);
    if (status != LIBDEFLATE_SUCCESS || used != packed.size() || written != span.plain) {
      failed = true;
      return;
    }
    crcs[i] = static_cast<uint32_t>(libdeflate_crc32(0, out.data() + span.at, span.plain));
  });
  if (failed) return {};
  uLong crc = 0;
  for (size_t i = 0; i < count; ++i)
    crc = crc32_combine(crc, crcs[i], static_cast<z_off_t>(spans[i].plain));
  if (static_cast<uint32_t>(crc) != expected) return {};
  std::memset(out.data() + at, 0, kReadAhead);
  return out;
}

}  // namespace

std::vector<PackedPiece> packedPieces(std::string_view member, std::string_view plain) {
  std::vector<PackedPiece> pieces;
  const std::optional<Listed> listed = listedPieces(member, plain.size());
  if (!listed || listed->plain != plain.size()) return pieces;
  // The last piece ends the stream: it never stands inside another.
  pieces.resize(listed->spans.size() - 1);
  inParallel(pieces.size(), plain.size() / kChecksumShare + 1, [&](size_t i) {
    const Span& span = listed->spans[i];
    pieces[i] = {span.at, span.plain,
                 static_cast<uint32_t>(libdeflate_crc32(0, plain.data() + span.at, span.plain)),
                 member.substr(span.from, span.packed), plain.data() + span.at};
  });
  return pieces;
}

std::optional<PackedMember> packedMember(std::string_view member) {
  const std::optional<Listed> listed =
      listedPieces(member, std::numeric_limits<size_t>::max());
  if (!listed || listed->spans.back().from + listed->spans.back().packed + 8 != member.size())
    return {};
  PackedMember out;
  out.header = member.substr(0, listed->spans.front().from);
  out.trailer = member.substr(member.size() - 8);
  out.pieces.resize(listed->spans.size());
  out.crcs.resize(listed->spans.size());
  inParallel(out.pieces.size(), member.size() / kChecksumShare + 1, [&](size_t i) {
    const Span& span = listed->spans[i];
    out.pieces[i] = member.substr(span.from, span.packed);
    out.crcs[i] = static_cast<uint32_t>(libdeflate_crc32(0, out.pieces[i].data(), span.packed));
  });
  return out;
}

std::optional<std::string> gzip(std::string_view data, size_t limit) { return gzip(data, limit, {}); }

std::optional<std::string> gzip(std::string_view data, size_t limit,
                                const std::vector<std::pair<size_t, PackedPiece>>& known) {
  return gzip(std::vector<std::string_view>{data}, limit, known);
}

std::optional<std::string> gzip(const std::vector<std::string_view>& parts, size_t limit,
                                const std::vector<std::pair<size_t, PackedPiece>>& known) {
  size_t total = 0;
  for (const std::string_view part : parts) total += part.size();
  // Pieces compress a little worse: a value near the limit is tried whole too.
  if (total > kPiece && total <= kPiece * kMostPieces)
    if (auto pieces = gzipPieces(parts, total, limit, known)) return pieces;
  std::string joined;
  if (parts.size() > 1) {
    joined.reserve(total);
    for (const std::string_view part : parts) joined += part;
  }
  const std::string_view data = parts.size() > 1 ? joined : parts.empty() ? "" : parts.front();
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

std::optional<Bytes> gunzip(std::string_view data, size_t limit) {
  if (data.size() < 18) return {};
  if (auto pieces = gunzipPieces(data, limit)) return pieces;
  const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return {};
  // A single member ends with its length modulo 2^32: a good first guess.
  size_t guess = littleEndian(data, data.size() - 4, 4);
  guess = std::clamp<size_t>(guess, 1, std::max<size_t>(1, data.size() * kMostInflation));
  for (size_t room = std::min(guess, limit);; room = std::min(limit, room * 2)) {
    Bytes out(room + kReadAhead);
    size_t used = 0, written = 0;
    const libdeflate_result status = libdeflate_gzip_decompress_ex(
        decompressor.get(), data.data(), data.size(), out.data(), room, &used, &written);
    if (status == LIBDEFLATE_SUCCESS) {
      out.resize(written);
      std::memset(out.data() + written, 0, kReadAhead);
      return out;
    }
    if (status != LIBDEFLATE_INSUFFICIENT_SPACE || room >= limit) return {};
  }
}

std::string gunzipFront(std::string_view data, size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, 16 + 15) != Z_OK) return "";
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), std::numeric_limits<uInt>::max()));
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(size);
  const int status = inflate(&stream, Z_SYNC_FLUSH);
  out.resize(status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR
                 ? size - stream.avail_out
                 : 0);
  inflateEnd(&stream);
  return out;
}
