/*
 * Parses JSON with simdjson and copies the wanted fields into a Result that no longer depends on
 * the parser. A missing key, a wrong type or malformed text raises simdjson_error at the
 * conversion, and decodeResult turns it into an empty optional, so no half-filled result gets out.
 */
#include "result_decoder.h"

#include <simdjson.h>

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// Copies, because the view points into memory of the parser, which is gone once decodeResult
// returns.
std::string text(const element& e) { return std::string(std::string_view(e)); }

std::vector<std::string> texts(const element& e) {
  std::vector<std::string> out;
  const array list = e;
  out.reserve(list.size());
  for (element item : list) out.push_back(text(item));
  return out;
}

}  // namespace

// Text, Graph, Blame, Revisions and Working are not read and keep their defaults.
std::optional<Result> decodeResult(std::string_view json) {
  try {
    simdjson::dom::parser parser;
    // simdjson may read past the end of its input, so the text is copied with padding.
    const simdjson::padded_string padded(json);
    const object root = parser.parse(padded);
    Result r;
    r.Root = text(root["Root"]);
    r.Branch = text(root["Branch"]);
    r.Tip = text(root["Tip"]);
    r.Branches = texts(root["Branches"]);
    r.Timeline = texts(root["Timeline"]);
    r.Shallow = bool(root["Shallow"]);
    const array commits = root["Commits"];
    r.Commits.reserve(commits.size());
    for (object c : commits) {
      Commit& commit = r.Commits.emplace_back();
      commit.Hash = text(c["Hash"]);
      commit.Author = text(c["Author"]);
      commit.Message = text(c["Message"]);
      commit.Parents = text(c["Parents"]);
      commit.Date = int64_t(c["Date"]);
      const array changes = c["Changes"];
      commit.Changes.reserve(changes.size());
      for (object x : changes)
        commit.Changes.push_back({text(x["Path"]), text(x["Old"]), int64_t(x["Add"]),
                                  int64_t(x["Del"])});
    }
    const array files = root["Files"];
    r.Files.reserve(files.size());
    for (object f : files)
      r.Files.push_back(
          {text(f["Path"]), text(f["ID"]), int64_t(f["Size"]), int64_t(f["Lines"])});
    return r;
  } catch (const simdjson::simdjson_error&) {
    return std::nullopt;
  }
}
