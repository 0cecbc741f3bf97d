#pragma once
// The records of one engine answer and their encoding. Field names are the
// JSON keys; every key is always written, in declaration order.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The records live in their own namespace: the application has records of
// the same names, and a program that links both must never mix them up.
namespace tessary {

struct Change {
  std::string Path;
  std::string Old;
  int64_t Add = 0;
  int64_t Del = 0;
};

struct Commit {
  std::string Hash;
  std::string Author;
  std::string Message;
  std::string Parents;
  int64_t Date = 0;
  std::vector<Change> Changes;
};

struct File {
  std::string Path;
  std::string ID;
  int64_t Size = 0;
  int64_t Lines = -1;
};

struct Revision {
  std::string Hash;
  std::string Path;
  std::string Old;
  std::string Kind;
  std::string Blob;
  int64_t Lines = 0;
  int64_t Add = 0;
  int64_t Del = 0;
};

struct Attribution {
  std::string Hash;
  std::string Author;
  std::string Path;
  std::string Previous;
  std::string Old;
  std::string Code;
  int64_t Line = 0;
  int64_t Original = 0;
  int64_t Date = 0;
};

struct Node {
  std::vector<std::string> Files;
  std::vector<std::string> Imports;
  std::vector<std::string> Users;
  int64_t Cycle = 0;
};

struct Graph {
  std::map<std::string, Node> Nodes;  // std::string orders by bytes, as the output must
  int64_t Skipped = 0;
  int64_t Unresolved = 0;
  int64_t Edges = 0;
  int64_t Components = 0;
};

struct Result {
  std::optional<std::vector<Attribution>> Blame;
  std::optional<std::vector<Revision>> Revisions;
  std::optional<std::vector<std::string>> Working;
  std::string Root;
  std::string Branch;
  std::string Tip;
  std::string Text;
  std::vector<std::string> Branches;
  std::vector<std::string> Timeline;
  std::vector<Commit> Commits;
  std::vector<File> Files;
  bool Shallow = false;
  std::optional<tessary::Graph> Graph;  // last: the member hides the type's name below it
};

}  // namespace tessary

using tessary::Attribution;
using tessary::Change;
using tessary::Commit;
using tessary::File;
using tessary::Graph;
using tessary::Node;
using tessary::Result;
using tessary::Revision;

// Compact JSON of the whole result, without the final line feed.
std::string encode(const Result& result);

// Array elements encoded ahead: each piece is elements joined by commas,
// without brackets; the pieces of one list are written in order as one array.
// A piece owns its bytes or views bytes that outlive the encoding.
using EncodedPiece = std::variant<std::string, std::string_view>;
using EncodedPieces = std::vector<EncodedPiece>;
// The bytes of a piece, owned or viewed.
inline std::string_view pieceView(const EncodedPiece& piece) {
  return std::visit([](const auto& bytes) { return std::string_view(bytes); }, piece);
}
struct EncodedLists {
  std::optional<EncodedPieces> Timeline;
  std::optional<EncodedPieces> Commits;
  std::optional<EncodedPieces> Files;
};

// The same answer with the lists given in `lists` written in place of the
// result's own, as parts to be written in order, so that long pieces are
// neither copied nor joined: each long piece of the lists is a part as it
// was given (views stay views), the rest is the writer's own.
EncodedPieces encodeParts(const Result& result, EncodedLists lists);

// Commits, or texts, as array elements joined by commas, without brackets.
std::string encodeElements(const std::vector<Commit>& commits);
std::string encodeElements(const std::vector<std::string>& texts);
std::string encodeElements(const std::vector<File>& files);

// One progress line, with its line feed.
std::string progressLine(const std::string& text);
