#include "stored_overview.h"

namespace {

// The text between the first `open` and the next `close`. The markers start
// with a quote that follows a comma, which inside a JSON text would have to
// be escaped, so in a valid document they can only be the result's own keys.
std::optional<std::string_view> between(std::string_view json, std::string_view open,
                                        std::string_view close, size_t from = 0) {
  size_t start = json.find(open, from);
  if (start == std::string_view::npos) return {};
  start += open.size();
  const size_t end = json.find(close, start);
  if (end == std::string_view::npos) return {};
  return json.substr(start, end - start);
}

}  // namespace

std::optional<StoredOverview> readStoredOverview(std::string_view json) {
  // A stored answer is one this engine encoded, and the compression's
  // checksum vouches for its bytes: finding the keys in their order is
  // enough, and nothing is parsed that the new answer does not reuse.
  if (json.size() < 2 || json.front() != '{' || json.back() != '}') return {};
  const auto tip = between(json, ",\"Tip\":\"", "\"");
  if (!tip) return {};
  const size_t after = size_t(tip->data() - json.data()) + tip->size();
  const auto timeline = between(json, ",\"Timeline\":[", "],\"Commits\":[", after);
  if (!timeline) return {};
  // The commits take most of the text: the keys after them are found from
  // the end, where each key appears only once too.
  constexpr std::string_view kCommits = "],\"Commits\":[", kFiles = "],\"Files\":[",
                             kShallow = "],\"Shallow\":";
  const size_t commits = size_t(timeline->data() - json.data()) + timeline->size() + kCommits.size();
  const size_t files = json.rfind(kFiles);
  const size_t shallow = json.rfind(kShallow);
  if (files == std::string_view::npos || shallow == std::string_view::npos || files < commits ||
      shallow < files + kFiles.size())
    return {};
  StoredOverview stored;
  stored.Tip = *tip;
  stored.Timeline = *timeline;
  stored.Commits = json.substr(commits, files - commits);
  stored.Files = json.substr(files + kFiles.size(), shallow - files - kFiles.size());
  return stored;
}

std::string storedTip(std::string_view front) {
  const auto tip = between(front.substr(0, front.find('\n')), ",\"Tip\":\"", "\"");
  return tip ? std::string(*tip) : "";
}
