#pragma once
// A cached value kept as the compressed pieces gzip cut it into, a row
// each in the table `pieces`, while the value's own row holds a listing of
// those rows: a later value that holds most of the pieces again writes and
// frees only the others. A listing starts unlike a gzip member: "Vpl1", the
// member's header size (4 bytes), its header and trailer, then each piece's
// row (8 bytes), size and checksum of its compressed bytes (4 each),
// little-endian. Everything here works in the caller's transaction and
// throws DatabaseError (or Failure for a listing that does not fit its rows).

#include "database.h"
#include "gzip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ListedPiece {
  int64_t row = 0;  // 0: taken elsewhere, see storePieces
  uint64_t size = 0;
  uint32_t crc = 0;
};

struct Listing {
  std::string_view header, trailer;  // views into the value read
  std::vector<ListedPiece> pieces;
};

// Nothing unless `value` is a listing.
std::optional<Listing> readListing(std::string_view value);

// The pieces the `cache` row `row` lists; none for a row that holds its value whole.
std::vector<ListedPiece> piecesOf(Database& db, int64_t row);

// The member a listing stands for, its pieces read in order.
std::string joinPieces(Database& db, const Listing& listed);

// Stores `member`'s pieces and gives their listing: pieces that `earlier`
// (the listing the value replaces) holds already keep their rows, and their
// rows are set to 0 there; the others are written as new rows.
std::string storePieces(Database& db, const PackedMember& member, std::vector<ListedPiece>& earlier);

// Deletes the piece rows of `pieces`, but for those set to 0.
void dropPieces(Database& db, const std::vector<ListedPiece>& pieces);
