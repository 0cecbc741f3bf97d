// The cache database and its gzip values, used directly in this process.

#include "cache.h"
#include "fixture.h"
#include "gzip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include <zlib.h>

namespace fs = std::filesystem;

namespace {

class Cache : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_DATA_HOME", (dir.path() + "/data").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }
  std::string database() const { return dir.path() + "/data/Vistrel/index.sqlite"; }
  TempDir dir;
};

TEST_F(Cache, KeepsTheEightNewestOverviews) {
  for (int i = 0; i < 9; ++i)
    writeCache("k" + std::to_string(i), "head" + std::to_string(i) + "\nbody" + std::to_string(i));
  EXPECT_FALSE(cache("k0"));
  for (int i = 1; i < 9; ++i)
    EXPECT_EQ(cache("k" + std::to_string(i)),
              "head" + std::to_string(i) + "\nbody" + std::to_string(i));
  // Rewriting a key makes it the newest: the next write pushes out k2, not k1.
  writeCache("k1", "new\nentry");
  writeCache("k9", "head9\nbody9");
  EXPECT_EQ(cache("k1"), "new\nentry");
  EXPECT_FALSE(cache("k2"));
  EXPECT_EQ(sqlRows(database(), "SELECT count(*) FROM cache"), std::vector<std::string>{"8"});
}

TEST_F(Cache, ALargeValueReplacedUnderItsKeyIsTheNewest) {
  // Values that stay large when compressed, of either size.
  std::mt19937_64 random(9);
  const auto noise = [&](size_t size) {
    std::string text(size, '\0');
    for (char& c : text) c = char(random());
    return text;
  };
  for (const size_t size : {size_t{3000}, size_t{3} << 20}) {
    writeCache("k", "head\n" + noise(size));
    writeCache("other", "head\nother");
    const std::string replaced = "head\n" + noise(size);
    writeCache("k", replaced);
    EXPECT_EQ(cache("k"), replaced) << size;
    EXPECT_EQ(sqlRows(database(), "SELECT k FROM cache ORDER BY rowid"),
              (std::vector<std::string>{"other", "k"}))
        << size;
    clearCache();
  }
}

// Bytes that stay as large when compressed.
std::string noise(std::mt19937_64& random, size_t size) {
  std::string text(size, '\0');
  for (char& c : text) c = char(random());
  return text;
}

TEST_F(Cache, ALargeValueIsKeptInPiecesThatOnlyItsEntryHolds) {
  std::mt19937_64 random(21);
  const auto pieces = [&] {
    const std::vector<std::string> rows = sqlRows(database(), "SELECT id FROM pieces");
    return std::set<std::string>(rows.begin(), rows.end());
  };
  const std::string first = "head\n" + noise(random, 3 << 20);
  writeCache("k", first);
  const std::set<std::string> firstPieces = pieces();
  ASSERT_GE(firstPieces.size(), 3u);

  // A later value holding the same bytes in front keeps the rows of the
  // pieces it takes as they are; only the changed last one is written anew.
  const std::string later = first + "and an end";
  const std::optional<std::string> stored = storedValue("k");
  ASSERT_TRUE(stored);
  std::vector<std::pair<size_t, PackedPiece>> known;
  for (const PackedPiece& piece : packedPieces(*stored, first)) known.emplace_back(piece.plainAt, piece);
  writeCache("k", later, known);
  EXPECT_EQ(cache("k"), later);
  const std::set<std::string> laterPieces = pieces();
  std::vector<std::string> kept;
  std::set_intersection(firstPieces.begin(), firstPieces.end(), laterPieces.begin(),
                        laterPieces.end(), std::back_inserter(kept));
  EXPECT_EQ(kept.size(), firstPieces.size() - 1);
  EXPECT_EQ(laterPieces.size(), firstPieces.size());

  // Pushed out by eight newer entries, it takes its pieces along.
  for (int i = 0; i < 8; ++i) writeCache("n" + std::to_string(i), "head\n" + noise(random, 1200000));
  EXPECT_FALSE(cache("k"));
  const std::set<std::string> newer = pieces();
  for (const std::string& row : laterPieces) EXPECT_EQ(newer.count(row), 0u) << row;

  // So does a large value replaced by a small one, and clearing leaves none.
  writeCache("n0", "head\nsmall");
  EXPECT_EQ(cache("n0"), "head\nsmall");
  EXPECT_LT(pieces().size(), newer.size());
  EXPECT_TRUE(cache("n1"));
  clearCache();
  EXPECT_TRUE(pieces().empty());
}

TEST_F(Cache, AValueWithADamagedOrMissingPieceReadsAsNothing) {
  std::mt19937_64 random(23);
  for (const char* damage : {"DELETE FROM pieces WHERE id=(SELECT max(id) FROM pieces)",
                             "UPDATE pieces SET v=zeroblob(length(v)) WHERE id=(SELECT min(id) FROM pieces)",
                             "UPDATE pieces SET v=substr(v,2) WHERE id=(SELECT min(id) FROM pieces)"}) {
    writeCache("k", "head\n" + noise(random, 2 << 20));
    ASSERT_TRUE(cache("k")) << damage;
    sqlRows(database(), damage);
    EXPECT_FALSE(cache("k")) << damage;
    clearCache();
  }
}

TEST_F(Cache, DeclinesEntriesThatCompressPoorly) {
  std::string noise(kCacheValueLimit, '\0');
  std::mt19937_64 random(7);
  for (char& c : noise) c = char(random());
  writeCache("big", "head\n" + noise);
  EXPECT_FALSE(cache("big"));
  writeCache("small", "head\n" + noise.substr(0, 1 << 20));
  EXPECT_TRUE(cache("small"));
}

TEST_F(Cache, ADamagedValueReadsAsNothing) {
  writeCache("k", "head\nbody");
  sqlRows(database(), "UPDATE cache SET v=X'1f8b0800deadbeef' WHERE k='k'");
  EXPECT_FALSE(cache("k"));
  sqlRows(database(), "UPDATE cache SET v='plain text' WHERE k='k'");
  EXPECT_FALSE(cache("k"));
}

TEST_F(Cache, AFileWithSmallerPagesIsReadAndWrittenAsBefore) {
  // A file from before pages grew: 4096 bytes each, values written whole.
  fs::create_directories(fs::path(database()).parent_path());
  std::ofstream(database()).close();
  const auto packed = gzip("head\nold body", 1 << 10);
  ASSERT_TRUE(packed);
  std::string hex;
  for (const unsigned char c : *packed) {
    hex += "0123456789abcdef"[c >> 4];
    hex += "0123456789abcdef"[c & 15];
  }
  for (const std::string& sql : std::vector<std::string>{
           "PRAGMA page_size=4096", "CREATE TABLE cache(k TEXT PRIMARY KEY,v BLOB)",
        "CREATE TABLE blobs(id TEXT PRIMARY KEY,lines INTEGER)",
        "CREATE TABLE git(path TEXT PRIMARY KEY,stamp TEXT,version TEXT)",
        "INSERT INTO cache VALUES('old',X'" + hex + "')"})
    EXPECT_TRUE(sqlRows(database(), sql).empty()) << sql;
  EXPECT_EQ(cache("old"), "head\nold body");
  const std::string large = "head\n" + std::string(300000, 'y') + "end";
  writeCache("new", large);
  EXPECT_EQ(cache("new"), large);
  EXPECT_EQ(cache("old"), "head\nold body");
  EXPECT_EQ(sqlRows(database(), "PRAGMA page_size"), std::vector<std::string>{"4096"});
  clearCache();
  EXPECT_FALSE(cache("new"));
  writeCache("new", large);
  EXPECT_EQ(cache("new"), large);
}

TEST_F(Cache, LineCountsKeepTheirFirstValue) {
  saveLines({{"a", 3}, {"b", -1}});
  saveLines({{"a", 7}});
  const std::vector<File> files = {
      {"x", "a", 1, 0}, {"y", "b", 1, 0}, {"z", "c", 1, 0}, {"w", "a", 1, 0}, {"l", "b", 1, -1}};
  const LineCounts known = knownLines(files);
  EXPECT_EQ(known, (LineCounts{{"a", 3}, {"b", -1}}));
  // Only files still to count are asked for.
  EXPECT_TRUE(knownLines({{"l", "b", 1, -1}}).empty());
}

TEST_F(Cache, CountsSavedWhileCountingAreStoredAsTheyComeWithoutHoldingOthersUp) {
  const std::vector<File> files = {{"x", "a", 1, 0}, {"y", "b", 1, 0}, {"z", "c", 1, 0}};
  LineSaver saver;
  saver.add({{"a", 3}});
  // Stored before the saver ends: the others may read them, and write meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (knownLines(files).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(knownLines(files), (LineCounts{{"a", 3}}));
  saveLines({{"c", 5}});
  EXPECT_EQ(knownLines(files).size(), 2u);
  saver.add({{"b", 4}, {"a", 9}});
  saver.keep();
  EXPECT_EQ(knownLines(files), (LineCounts{{"a", 3}, {"b", 4}, {"c", 5}}));
  LineSaver nothing;
  nothing.keep();
  EXPECT_EQ(knownLines(files).size(), 3u);
}

TEST_F(Cache, KeepsAboutTheNewestHalfMillionCounts) {
  std::vector<std::string> ids;
  for (int i = 0; i <= 500000; ++i) ids.push_back("id" + std::to_string(i));
  LineCounts counts;
  for (size_t i = 0; i < ids.size(); ++i) counts.emplace(ids[i], int64_t(i));
  saveLines(counts);
  EXPECT_EQ(sqlRows(database(), "SELECT count(*) FROM blobs"),
            std::vector<std::string>{"500000"});
}

TEST_F(Cache, ClearEmptiesAndCompactsTheFile) {
  // Enough rows to fill many times the pages of an empty file.
  std::vector<std::string> ids;
  for (int i = 0; i < 60000; ++i) ids.push_back("id" + std::to_string(i));
  LineCounts counts;
  for (size_t i = 0; i < ids.size(); ++i) counts.emplace(ids[i], int64_t(i));
  saveLines(counts);
  writeCache("k", "head\n" + std::string(100000, 'x'));
  const auto before = fs::file_size(database());
  EngineHome home;
  const Ran ran = runProgram(tessaryPath(), {"clear", "extra"},
                             {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.path() + "/data",
                              "PATH=/usr/bin:/bin"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(sqlRows(database(), "SELECT (SELECT count(*) FROM cache)+(SELECT count(*) FROM blobs)"),
            std::vector<std::string>{"0"});
  EXPECT_LT(fs::file_size(database()) * 10, before);
}

TEST_F(Cache, ClearReplacesAFileThatIsNotAUsableDatabase) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  const auto random = [](const std::string& path) {
    std::mt19937 noise(3);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 8192; ++i) out.put(char(noise()));
  };
  const auto truncate = [](const std::string& path) {
    fs::resize_file(path, fs::file_size(path) / 3);
  };
  for (const Case& c : {Case{"random bytes", random}, Case{"truncated", truncate}}) {
    for (int i = 0; i < 8; ++i) {
      std::string noise(200000, '\0');
      std::mt19937_64 bytes(i);
      for (char& b : noise) b = char(bytes() % 64 + 32);
      writeCache("k" + std::to_string(i), "head\n" + noise);
    }
    c.damage(database());
    const auto bytes = [&] {
      std::ifstream in(database(), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // An ordinary run reads nothing from it and leaves it alone.
    const std::string damaged = bytes();
    EXPECT_FALSE(cache("k7")) << c.name;
    writeCache("new", "head\nbody");
    EXPECT_EQ(bytes(), damaged) << c.name;

    std::ofstream(database() + "-journal") << "stale";
    clearCache();
    EXPECT_FALSE(fs::exists(database() + "-journal")) << c.name;
    EXPECT_EQ(sqlRows(database(), "SELECT count(*) FROM cache"), std::vector<std::string>{"0"})
        << c.name;
    writeCache("new", "head\nbody");
    EXPECT_EQ(cache("new"), "head\nbody") << c.name;
  }
}

TEST(ClearCommand, IsSilentWhenTheDatabaseCannotBeOpened) {
  TempDir dir;
  const std::string blocker = dir.path() + "/file";
  std::ofstream(blocker) << "x";
  const Ran ran = runProgram(tessaryPath(), {"clear"},
                             {"HOME=" + blocker, "XDG_DATA_HOME=" + blocker, "PATH=/usr/bin:/bin"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "");
}

TEST(Gzip, InflatesOneMemberWithinItsLimit) {
  const std::string text(1 << 20, 'z');
  const auto packed = gzip(text, 1 << 20);
  ASSERT_TRUE(packed);
  EXPECT_EQ(gunzip(*packed, text.size()), text);
  EXPECT_FALSE(gunzip(*packed, text.size() - 1));
  EXPECT_EQ(gunzip(*packed + "trailing bytes", text.size()), text);
  EXPECT_FALSE(gunzip(packed->substr(0, packed->size() - 5), text.size()));
  std::string damaged = *packed;
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_FALSE(gunzip(damaged, text.size()));
  EXPECT_FALSE(gunzip("", 10));
  EXPECT_FALSE(gzip(text, 100));
  EXPECT_EQ(gunzip(*gzip("", 100), 10), "");
}

// What a plain gzip reader makes of a value, one member read in one pass.
std::string inflateWhole(const std::string& packed, size_t size) {
  std::string out(size + 1, '\0');
  z_stream stream{};
  inflateInit2(&stream, 16 + 15);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(out.size() - stream.avail_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "failed";
}

// One ordinary deflate stream of `text` in a member whose header claims it
// is `count` pieces, cut at even shares of its compressed and plain bytes.
std::string listedAsPieces(const std::string& text, size_t count) {
  std::string raw(compressBound(uLong(text.size())), '\0');
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(raw.data());
  stream.avail_out = static_cast<uInt>(raw.size());
  deflate(&stream, Z_FINISH);
  raw.resize(raw.size() - stream.avail_out);
  deflateEnd(&stream);
  const auto put32 = [](std::string& out, size_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char(value >> shift));
  };
  const size_t list = 8 * count;
  std::string member = "\x1f\x8b\x08\x04";
  member.append(4, '\0');
  member.push_back('\0');  // no level hint
  member.push_back('\3');  // Unix
  member.push_back(char((list + 4) & 0xff));
  member.push_back(char((list + 4) >> 8));
  member += "Vp";
  member.push_back(char(list & 0xff));
  member.push_back(char(list >> 8));
  for (size_t i = 0; i < count; ++i) {
    put32(member, (i + 1) * raw.size() / count - i * raw.size() / count);
    put32(member, (i + 1) * text.size() / count - i * text.size() / count);
  }
  member += raw;
  put32(member, crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
  put32(member, text.size());
  return member;
}

TEST(Gzip, PiecesOfAnEarlierValueAreStoredAgainAsTheyWereCompressed) {
  std::mt19937 random(11);
  std::string old;
  while (old.size() < 5'500'000) old += "{\"Hash\":\"" + std::to_string(random()) + "\"},";
  const auto before = gzip(old, 1 << 24);
  ASSERT_TRUE(before);
  const std::vector<PackedPiece> pieces = packedPieces(*before, old);
  ASSERT_GE(pieces.size(), 3u);  // every piece but the last
  // The new value holds the old one after a new beginning, and gains an end.
  const std::string front = "new beginning,";
  const std::string value = front + old + "and an end";
  struct Case {
    size_t shift;  // of the offsets given against where the pieces really are
    bool taken;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    std::vector<std::pair<size_t, PackedPiece>> known;
    for (const PackedPiece& piece : pieces) known.emplace_back(front.size() + piece.plainAt + c.shift, piece);
    const auto after = gzip(value, 1 << 24, known);
    ASSERT_TRUE(after);
    EXPECT_EQ(inflateWhole(*after, value.size()), value) << c.shift;
    EXPECT_EQ(gunzip(*after, value.size()), value) << c.shift;
    EXPECT_EQ(after->find(pieces[1].packed) != std::string::npos, c.taken) << c.shift;
  }
  // Given as parts, the old value's bytes lie where its pieces were listed.
  const std::string end = "and an end";
  std::vector<std::pair<size_t, PackedPiece>> known;
  for (const PackedPiece& piece : pieces) known.emplace_back(front.size() + piece.plainAt, piece);
  const auto parted = gzip(std::vector<std::string_view>{front, old, end}, 1 << 24, known);
  ASSERT_TRUE(parted);
  EXPECT_EQ(gunzip(*parted, value.size()), value);
  EXPECT_NE(parted->find(pieces[1].packed), std::string::npos);
}

TEST(Gzip, LargeValuesStayOneMemberThatEveryReaderInflates) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < 5'500'000) text += "{\"Hash\":\"" + std::to_string(random()) + "\"},";
  const auto packed = gzip(text, 1 << 24);
  ASSERT_TRUE(packed);
  EXPECT_EQ(inflateWhole(*packed, text.size()), text);
  EXPECT_EQ(gunzip(*packed, text.size()), text);
  EXPECT_EQ(gunzip(*packed + "trailing bytes", text.size()), text);
  EXPECT_FALSE(gunzip(*packed, text.size() - 1));
  EXPECT_FALSE(gunzip(packed->substr(0, packed->size() - 5), text.size()));
  std::string damaged = *packed;
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_FALSE(gunzip(damaged, text.size()));
  // A piece list that does not fit the stream leaves the one-pass reading.
  std::string misled = *packed;
  misled[16] ^= 0x01;
  EXPECT_EQ(gunzip(misled, text.size()), text);
  // So does a list that cuts one ordinary stream, whose blocks refer back
  // across the cut, into pieces of the right sizes.
  EXPECT_EQ(gunzip(listedAsPieces(text, 2), text.size()), text);
  EXPECT_EQ(gunzip(listedAsPieces(text, 7), text.size()), text);
}

}  // namespace

TEST(Gzip, ALongPartIsCutIntoPiecesOfItsOwnAndShortOnesAreJoined) {
  std::mt19937 random(5);
  const auto text = [&](size_t size) {
    std::string out;
    while (out.size() < size) out += "{\"Path\":\"" + std::to_string(random()) + "\"},";
    out.resize(size);
    return out;
  };
  // Short parts around long ones, one of them longer than a piece.
  const std::vector<std::string> owned = {text(100),     text(3'000'000), text(7),
                                          text(40'000),  text(200'000),   text(1),
                                          text(900'000), text(30)};
  const std::vector<std::string_view> parts(owned.begin(), owned.end());
  std::string joined;
  for (const std::string& part : owned) joined += part;
  const auto packed = gzip(parts, 1 << 24, {});
  ASSERT_TRUE(packed);
  EXPECT_EQ(inflateWhole(*packed, joined.size()), joined);
  EXPECT_EQ(gunzip(*packed, joined.size()), joined);

  // Every long part starts a piece and ends one, so a later value holding it
  // anywhere can take those pieces as they are.
  const std::vector<PackedPiece> pieces = packedPieces(*packed, joined);
  const auto startsPiece = [&](size_t at) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const PackedPiece& p) { return p.plainAt == at; });
  };
  const auto endsPiece = [&](size_t at) {
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const PackedPiece& p) { return p.plainAt + p.size == at; });
  };
  size_t at = 0;
  for (const std::string& part : owned) {
    const bool longPart = part.size() >= 64 * 1024;
    if (longPart) {
      EXPECT_TRUE(startsPiece(at)) << part.size();
      EXPECT_TRUE(endsPiece(at + part.size())) << part.size();
    }
    at += part.size();
  }

  // A later value: long parts again, at other offsets and among other
  // neighbours; the pieces lying within them are taken as they are.
  const std::string front = "new front";
  const std::vector<std::string_view> later = {front, parts[1], parts[4], "tail"};
  std::string laterJoined;
  for (const std::string_view part : later) laterJoined += part;
  std::vector<std::pair<size_t, PackedPiece>> known;
  const size_t second = owned[0].size();
  const size_t fifth = second + owned[1].size() + owned[2].size() + owned[3].size();
  for (const PackedPiece& piece : pieces) {
    if (piece.plainAt >= second && piece.plainAt + piece.size <= second + owned[1].size())
      known.emplace_back(front.size() + piece.plainAt - second, piece);
    if (piece.plainAt == fifth) known.emplace_back(front.size() + owned[1].size(), piece);
  }
  ASSERT_EQ(known.size(), 4u);  // three of the long part, one of the next
  const auto again = gzip(later, 1 << 24, known);
  ASSERT_TRUE(again);
  EXPECT_EQ(inflateWhole(*again, laterJoined.size()), laterJoined);
  EXPECT_EQ(gunzip(*again, laterJoined.size()), laterJoined);
  for (const auto& [offset, piece] : known)
    EXPECT_NE(again->find(piece.packed), std::string::npos) << offset;
}

TEST(Gzip, AListOfAFewHundredKilobytesChangedAtOnePlaceCompressesOnlyThatPieceAgain) {
  std::mt19937 random(9);
  for (const size_t size : {size_t{150'000}, size_t{250'000}}) {
    std::string list;
    while (list.size() < size) list += "{\"Path\":\"" + std::to_string(random()) + "\"},";
    // Behind a longer list, as an overview's files stand behind its commits.
    std::string commits;
    while (commits.size() < 1'200'000) commits += "{\"Hash\":\"" + std::to_string(random()) + "\"},";
    const std::string head = commits + "],\"Files\":[", tail = "]}";
    const std::string joined = head + list + tail;
    const auto packed = gzip(std::vector<std::string_view>{head, list, tail}, 1 << 24, {});
    ASSERT_TRUE(packed);
    const std::vector<PackedPiece> pieces = packedPieces(*packed, joined);
    std::vector<const PackedPiece*> own;  // the list's pieces
    for (const PackedPiece& piece : pieces)
      if (piece.plainAt >= head.size() && piece.plainAt + piece.size <= head.size() + list.size())
        own.push_back(&piece);
    ASSERT_GE(own.size(), 2u) << size;
    for (const PackedPiece* piece : own) EXPECT_GE(piece->size, 64u * 1024) << size;

    // One element added in the middle: the list's two sides are taken where
    // they lie, and every piece but the one it falls in is stored again as it was.
    const size_t middle = list.find("{", list.size() / 2);
    const std::string_view before(list.data(), middle), after(list.data() + middle, list.size() - middle);
    const std::string added = "{\"Path\":\"new\"},";
    std::vector<std::pair<size_t, PackedPiece>> known;
    for (const PackedPiece* piece : own) {
      const size_t at = piece->plainAt - head.size();
      known.emplace_back(piece->plainAt + (at >= middle ? added.size() : 0), *piece);
    }
    const auto again = gzip(std::vector<std::string_view>{head, before, added, after, tail}, 1 << 24, known);
    ASSERT_TRUE(again);
    EXPECT_EQ(gunzip(*again, joined.size() + added.size()),
              head + std::string(before) + added + std::string(after) + tail);
    size_t taken = 0;
    for (const PackedPiece* piece : own) taken += again->find(piece->packed) != std::string::npos;
    EXPECT_EQ(taken, own.size() - 1) << size;
  }
}

TEST(Gzip, ALongPartGrownAgainAndAgainAtOnePlaceKeepsItsPieceCount) {
  std::mt19937 random(7);
  std::string grown;
  while (grown.size() < 3'000'000) grown += "{\"Hash\":\"" + std::to_string(random()) + "\"},";
  const std::string head = "{\"Commits\":[", tail = "]}";
  std::optional<std::string> packed;
  std::string joined;
  size_t first = 0;
  for (int round = 0; round < 12; ++round) {
    // Each value puts one more entry at the front of the long part, as a
    // history read forward does; the pieces of the value before are offered
    // where their bytes now lie.
    const std::string entry = "{\"Hash\":\"new" + std::to_string(round) + "\"},";
    std::vector<std::pair<size_t, PackedPiece>> known;
    if (packed)
      for (const PackedPiece& piece : packedPieces(*packed, joined))
        if (piece.plainAt >= head.size()) known.emplace_back(piece.plainAt + entry.size(), piece);
    grown.insert(0, entry);
    const std::vector<std::string_view> parts = {head, grown, tail};
    joined = head + grown + tail;
    std::optional<std::string> next = gzip(parts, 1 << 24, known);
    ASSERT_TRUE(next);
    ASSERT_EQ(gunzip(*next, joined.size()), joined) << round;
    const std::vector<PackedPiece> pieces = packedPieces(*next, joined);
    if (round == 0) first = pieces.size();
    EXPECT_LE(pieces.size(), first + 1) << round;
    // The long part's full pieces are still taken as they are.
    size_t taken = 0;
    for (const auto& [offset, piece] : known)
      if (piece.size >= (1u << 20) && next->find(piece.packed) != std::string::npos) ++taken;
    if (round > 0) {
      EXPECT_EQ(taken, 2u) << round;
    }
    packed = std::move(next);
  }
}

TEST_F(Cache, RemembersWhatOneGitBinaryAcceptsInTheFileHeader) {
  constexpr uint64_t kOne = 0x0123456789abcdefULL, kOther = 0x7edcba9876543210ULL;
  // Files that hold no answer for any binary.
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case empty[] = {
      {"no file", [] {}},
      {"not a database",
       [&] {
         fs::create_directories(fs::path(database()).parent_path());
         std::ofstream(database()) << std::string(4096, 'x');
       }},
      {"a database without an answer", [&] { writeCache("k", "head\nbody"); }},
  };
  for (const Case& c : empty) {
    fs::remove_all(dir.path() + "/data");
    c.make();
    EXPECT_EQ(knownNoLazyFetch(kOne), std::nullopt) << c.name;
  }
  writeCache("k", "head\nbody");
  for (const bool knows : {true, false}) {
    saveNoLazyFetch(kOne, knows);
    EXPECT_EQ(knownNoLazyFetch(kOne), knows);
    EXPECT_EQ(knownNoLazyFetch(kOther), std::nullopt);
  }
  // One binary at a time; the answer outlives compacting and the cache's writes.
  saveNoLazyFetch(kOther, true);
  EXPECT_EQ(knownNoLazyFetch(kOne), std::nullopt);
  clearCache();
  writeCache("k", "head\n" + std::string(300000, 'y'));
  EXPECT_EQ(knownNoLazyFetch(kOther), true);
  // Halves of two answers, as a header read while it is rewritten shows them,
  // match neither binary.
  const std::vector<std::string> other = sqlRows(database(), "PRAGMA application_id");
  saveNoLazyFetch(kOne, true);
  sqlRows(database(), "PRAGMA application_id=" + other.at(0));
  EXPECT_EQ(knownNoLazyFetch(kOne), std::nullopt);
  EXPECT_EQ(knownNoLazyFetch(kOther), std::nullopt);
  // A file in write-ahead mode may keep a newer header in its log.
  saveNoLazyFetch(kOne, true);
  sqlRows(database(), "PRAGMA journal_mode=WAL");
  EXPECT_EQ(knownNoLazyFetch(kOne), std::nullopt);
}
