/*
 * Stores a compressed value as separate rows and a listing that names them in order, and puts the
 * value together again from both. On replacement, the old listing's pieces are matched with the
 * new ones first; matched rows pass to the new listing and are marked 0 in the old, so that
 * dropping the old pieces afterwards deletes only what is no longer used.
 */
#include "entry_pieces.h"

#include "failure.h"
#include "little_endian.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr std::string_view kListing = "Vpl1";
constexpr size_t kListedPiece = 16;

// The trailer is written without a length, so it must be the 8 bytes readListing() expects. With a
// 10-byte header and three pieces the listing takes 4 + 4 + 10 + 8 + 3 * 16 = 74 bytes.
std::string listing(const PackedMember& member, const std::vector<ListedPiece>& pieces) {
  std::string out(kListing);
  putLittleEndian(out, member.header.size(), 4);
  out += member.header;
  out += member.trailer;
  for (const ListedPiece& piece : pieces) {
    putLittleEndian(out, uint64_t(piece.row), 8);
    putLittleEndian(out, piece.size, 4);
    putLittleEndian(out, piece.crc, 4);
  }
  return out;
}

}  // namespace

std::optional<Listing> readListing(std::string_view value) {
  if (value.size() < kListing.size() + 4 || value.substr(0, kListing.size()) != kListing) return {};
  const size_t header = littleEndian(value, kListing.size(), 4);
  const size_t start = kListing.size() + 4;
  // The first test keeps the unsigned subtraction in the second from wrapping; the second wants
  // whole pieces. For 74 bytes with a 10-byte header, 48 remain, three pieces of 16.
  if (value.size() < start + header + 8 || (value.size() - start - header - 8) % kListedPiece != 0)
    return {};
  Listing out;
  out.header = value.substr(start, header);
  out.trailer = value.substr(start + header, 8);
  for (size_t at = start + header + 8; at < value.size(); at += kListedPiece)
    out.pieces.push_back({int64_t(littleEndian(value, at, 8)), littleEndian(value, at + 8, 4),
                          uint32_t(littleEndian(value, at + 12, 4))});
  return out;
}

std::vector<ListedPiece> piecesOf(Database& db, int64_t row) {
  const Blob value(db, "cache", "v", row, false);
  // Reads only the marker at first, so a large value held whole is not loaded just to find that it
  // is no listing.
  std::string front(std::min(value.size(), kListing.size()), '\0');
  value.read(front.data(), front.size(), 0);
  if (front != kListing) return {};
  const std::string text = value.read();
  const std::optional<Listing> listed = readListing(text);
  // Only the pieces are returned, since the header and trailer views would dangle once `text` is
  // gone.
  return listed ? listed->pieces : std::vector<ListedPiece>{};
}

std::string joinPieces(Database& db, const Listing& listed) {
  size_t size = listed.header.size() + listed.trailer.size();
  for (const ListedPiece& piece : listed.pieces) size += piece.size;
  std::string member(size, '\0');
  char* at = std::copy(listed.header.begin(), listed.header.end(), member.data());
  std::optional<Blob> piece;
  for (const ListedPiece& listedPiece : listed.pieces) {
    if (piece) piece->reopen(listedPiece.row);
    else piece.emplace(db, "pieces", "v", listedPiece.row, false);
    // Checked before reading, because a longer row would otherwise be cut to the listed size
    // unnoticed.
    if (piece->size() != listedPiece.size) throw Failure("damaged entry");
    piece->read(at, listedPiece.size, 0);
    at += listedPiece.size;
  }
  std::copy(listed.trailer.begin(), listed.trailer.end(), at);
  return member;
}

void dropPieces(Database& db, const std::vector<ListedPiece>& pieces) {
  Statement drop(db.handle(), "DELETE FROM pieces WHERE id=?");
  for (const ListedPiece& piece : pieces) {
    if (piece.row == 0) continue;
    drop.bind(1, piece.row).run();
    // SQLite refuses to bind a statement that has run and was not reset.
    drop.reset();
  }
}

std::string storePieces(Database& db, const PackedMember& member,
                        std::vector<ListedPiece>& earlier) {
  // Keyed by size in the high 32 bits and checksum in the low: size 5 and checksum 7 give
  // 0x500000007. A multimap, because equal pieces may each have a row of their own.
  std::unordered_multimap<uint64_t, size_t> stored;
  for (size_t i = 0; i < earlier.size(); ++i)
    stored.emplace(earlier[i].size << 32 | earlier[i].crc, i);
  Statement add(db.handle(), "INSERT INTO pieces VALUES(NULL,?)");
  std::vector<ListedPiece> pieces;
  pieces.reserve(member.pieces.size());
  for (size_t i = 0; i < member.pieces.size(); ++i) {
    const ListedPiece wanted{0, member.pieces[i].size(), member.crcs[i]};
    const auto found = stored.find(wanted.size << 32 | wanted.crc);
    if (found != stored.end()) {
      // Copied before the row is set to 0, or the new listing would lose it. The entry is then
      // erased so that a second equal piece cannot claim the same row, which a later drop could
      // delete while still listed.
      pieces.push_back(earlier[found->second]);
      earlier[found->second].row = 0;
      stored.erase(found);
      continue;
    }
    add.bindBlob(1, member.pieces[i]).run();
    add.reset();
    // The row number must be taken before the next insert replaces it.
    pieces.push_back({db.lastRow(), wanted.size, wanted.crc});
  }
  return listing(member, pieces);
}
