#include "timeline.h"

#include "cat_file.h"
#include "failure.h"
#include "fields.h"
#include "snapshot.h"
#include "text_queries.h"

#include <algorithm>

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
  std::vector<std::string_view> items = splitNul(log);
  std::vector<Revision> records;
  std::vector<std::string> queued;
  // The name the file has in the commit at hand: renames change it going back.
  std::string followed = path;
  // Each commit: "@" and its id, then its raw entries (the first after a line
  // feed), then their statistics in the same order. Where the path was a
  // folder the entries are the files inside it, which are not the file.
  size_t i = 0;
  while (i < items.size()) {
    const std::string_view header = items[i++];
    if (header.empty() || header.front() != '@') continue;
    const std::string_view commit = header.substr(1);
    if (i < items.size() && !items[i].empty() && items[i].front() == '\n')
      items[i].remove_prefix(1);  // only the separator, never part of a path
    struct Entry {
      std::vector<std::string_view> raw;  // old mode, new mode, old id, new id, status
      std::string_view old, path;
    };
    std::vector<Entry> entries;
    while (i < items.size() && !items[i].empty() && items[i].front() == ':') {
      Entry entry{fields(items[i].substr(1)), {}, {}};
      if (entry.raw.size() != 5) badFormat();
      const char kind = entry.raw[4].front();
      const bool paired = kind == 'R' || kind == 'C';
      // The path (or both paths) must follow, and the statistics after them.
      if (i + (paired ? 3 : 2) >= items.size()) badFormat();
      if (paired) entry.old = items[++i];
      entry.path = items[++i];
      ++i;
      entries.push_back(entry);
    }
    struct Counted {
      Statistics stats;
      std::string_view path;
    };
    std::vector<Counted> counted;
    while (i < items.size() && !items[i].empty() && items[i].front() != '@') {
      Counted c{statistics(items[i]), {}};
      c.path = c.stats.rest;
      // A rename's statistics name its two paths as items of their own.
      if (c.path.empty()) {
        if (i + 2 >= items.size()) badFormat();
        c.path = items[i + 2];
        i += 2;
      }
      ++i;
      counted.push_back(c);
    }
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.path == followed; });
    if (entry == entries.end()) continue;
    const auto own = std::find_if(counted.begin(), counted.end(),
                                  [&](const Counted& c) { return c.path == entry->path; });
    if (own == counted.end()) throw Failure("Unexpected change statistics");
    const char kind = entry->raw[4].front();
    Revision record;
    record.Lines = -1;
    record.Hash = std::string(commit);
    record.Kind = std::string(1, kind);
    record.Blob = std::string(entry->raw[3]);
    record.Old = std::string(entry->old);
    record.Path = std::string(entry->path);
    record.Add = parseCount(own->stats.added);
    record.Del = parseCount(own->stats.deleted);
    if (kind == 'R' || kind == 'C') followed = record.Old;
    if (kind == 'D') {
      record.Lines = 0;
      record.Blob.clear();
    } else if (entry->raw[1].substr(0, 3) == "100" && own->stats.added != "-") {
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
