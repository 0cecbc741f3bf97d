#include "stored_overview.h"

#include <simdjson.h>

namespace {

// The text between the first `open` and the next `close`. The markers start
// with a quote that follows a comma, which inside a JSON text would have to
// be escaped, so in a valid document they can only be the result's own keys.
std::optional<std::string_view> between(std::string_view json, std::string_view open,
                                        std::string_view close) {
  size_t start = json.find(open);
  if (start == std::string_view::npos) return {};
  start += open.size();
  const size_t end = json.find(close, start);
  if (end == std::string_view::npos) return {};
  return json.substr(start, end - start);
}

}  // namespace

std::optional<StoredOverview> readStoredOverview(std::string_view json, size_t spare) {
  StoredOverview stored;
  {
    simdjson::dom::parser parser;
    // The parser reads a little past the end; a copy is needed only without room there.
    const bool inPlace = spare >= simdjson::SIMDJSON_PADDING;
    const simdjson::padded_string copy(inPlace ? std::string_view() : json);
    simdjson::dom::object root;
    std::string_view tip;
    simdjson::dom::array commits, timeline, files;
    const auto parsed = inPlace ? parser.parse(json.data(), json.size(), false)
                                : parser.parse(copy);
    if (parsed.get(root) || root["Tip"].get(tip) ||
        root["Commits"].get(commits) || root["Timeline"].get(timeline) ||
        root["Files"].get(files))
      return {};
    stored.Tip = tip;
    stored.commits = commits.size();
  }
  const auto timeline = between(json, ",\"Timeline\":[", "],\"Commits\":[");
  const auto commits = between(json, "],\"Commits\":[", "],\"Files\":[");
  const auto files = between(json, "],\"Files\":[", "],\"Shallow\":");
  if (!timeline || !commits || !files) return {};
  stored.Timeline = *timeline;
  stored.Commits = *commits;
  stored.Files = *files;
  return stored;
}
