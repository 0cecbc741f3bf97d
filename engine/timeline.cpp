#include "timeline.h"

#include "cat_file.h"
#include "failure.h"
#include "fields.h"
#include "snapshot.h"
#include "text_queries.h"

namespace {

[[noreturn]] void badFormat() { throw Failure("Unexpected file history format"); }

// The change statistics "added<TAB>deleted<TAB>rest", cut at its first two tabs.
struct Statistics {
  std::string_view added, deleted, rest;
};

Statistics statistics(std::string_view item) {
  const size_t first = item.find('\t');
  const size_t second = first == std::string_view::npos ? first : item.find('\t', first + 1);
  if (second == std::string_view::npos) throw Failure("Unexpected change statistics");
  return {item.substr(0, first), item.substr(first + 1, second - first - 1),
          item.substr(second + 1)};
}

// Line counts of the queued blobs, written into the records that hold them.
void countBlobs(const Git& git, std::vector<Revision>& records, std::vector<std::string> ids) {
  size_t next = 0;
  readObjects(git, ids, [&](const BatchObject& object) {
    while (records[next].Blob.empty()) ++next;
    Revision& record = records[next++];
    if (fields(object.header).size() != 3 || object.type != "blob")
      throw Failure("Historical object unavailable");
    record.Lines = object.size <= kCountLimit ? countLines(object.content) : -1;
  });
}

}  // namespace

std::optional<std::vector<Revision>> revisions(const Git& git, const std::string& tip,
                                               const std::string& path) {
  if (path.empty()) throw Failure("Select a file");
  const std::string log = git.run({"log", "--first-parent", "--follow", "-M", "--no-ext-diff",
                                   "--no-textconv", "--no-abbrev", "--raw", "--numstat", "-z",
                                   "--format=@%H", tip, "--", path});
  const std::vector<std::string_view> items = splitNul(log);
  std::vector<Revision> records;
  std::vector<std::string> queued;
  std::string_view commit;
  for (size_t i = 0; i < items.size(); ++i) {
    std::string_view item = items[i];
    // git starts each raw block on a new line after the commit's header.
    if (!item.empty() && item.front() == '\n') item.remove_prefix(1);
    if (item.empty()) continue;
    if (item.front() == '@') {
      commit = item.substr(1);
      continue;
    }
    if (item.front() != ':') continue;
    const auto raw = fields(item.substr(1));
    if (raw.size() != 5) badFormat();
    const char kind = raw[4].front();
    const bool paired = kind == 'R' || kind == 'C';
    // The path (or both paths) and the statistics must all follow.
    if (i + (paired ? 3 : 2) >= items.size()) badFormat();
    Revision record;
    record.Lines = -1;
    record.Hash = std::string(commit);
    record.Kind = std::string(1, kind);
    record.Blob = std::string(raw[3]);
    if (paired) record.Old = std::string(items[++i]);
    record.Path = std::string(items[++i]);
    const Statistics stats = statistics(items[++i]);
    record.Add = parseCount(stats.added);
    record.Del = parseCount(stats.deleted);
    // A rename's statistics name its two paths as items of their own.
    if (stats.rest.empty()) i += 2;
    if (kind == 'D') {
      record.Lines = 0;
      record.Blob.clear();
    } else if (raw[1].substr(0, 3) == "100" && stats.added != "-") {
      queued.push_back(record.Blob);
    } else {
      record.Blob.clear();
    }
    records.push_back(std::move(record));
  }
  if (records.empty()) return std::nullopt;
  countBlobs(git, records, std::move(queued));
  return records;
}

void timelineCommand(Request& request) {
  const std::string tip = request.object(2);
  request.result.Revisions = revisions(request.git, tip, request.arg(3));
}
