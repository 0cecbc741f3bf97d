#include "snapshot.h"

#include "cache.h"
#include "cat_file.h"
#include "fields.h"
#include "text_queries.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// "<mode> <type> <id> <size>\t<path>" items, NUL-separated.
std::vector<File> listTree(const Git& git, const std::string& revision) {
  const std::string listing = git.run({"ls-tree", "-rlz", revision});
  std::vector<File> files;
  files.reserve(static_cast<size_t>(std::count(listing.begin(), listing.end(), '\0')) + 1);
  for (const std::string_view item : splitNul(listing)) {
    const size_t tab = item.find('\t');
    if (tab == std::string_view::npos) continue;
    // Mode, type, id and size; a long listing has no more.
    std::string_view parts[4];
    const size_t count = fields(item.substr(0, tab), parts, 4);
    files.push_back(treeEntry(count > 0 ? parts[0] : "", count > 2 ? parts[2] : "",
                              count > 3 ? parseCount(parts[3]) : 0, item.substr(tab + 1)));
  }
  return files;
}

}  // namespace

File treeEntry(std::string_view mode, std::string_view id, int64_t size, std::string_view path) {
  File file;
  file.Path = path;
  file.ID = id;
  file.Size = size;
  const bool regular = mode.substr(0, 3) == "100";
  file.Lines = regular && file.Size <= kCountLimit ? 0 : -1;
  return file;
}

std::vector<File> snapshot(const Git& git, const std::string& revision) {
  std::vector<File> files = listTree(git, revision);
  measureLines(git, files);
  return files;
}

void measureLines(const Git& git, std::vector<File>& files) {
  const LineCounts known = knownLines(files);

  // Blob id to the position of the first file that needs it read.
  std::unordered_map<std::string_view, size_t, IdHash> pending;
  std::vector<std::string> batch;
  for (size_t i = 0; i < files.size(); ++i) {
    File& file = files[i];
    if (file.Lines < 0) continue;
    if (const auto hit = known.find(file.ID); hit != known.end()) {
      file.Lines = hit->second;
    } else if (pending.emplace(file.ID, i).second) {
      batch.push_back(file.ID);
    }
  }
  if (batch.empty()) return;

  LineCounts counted;
  counted.reserve(batch.size());
  size_t next = 0;
  readObjects(git, batch, [&](const BatchObject& object) {
    File& file = files[pending.at(batch[next++])];
    // A reply that is not the blob asked for (missing, replaced, changed
    // size) is not countable this run and is never remembered.
    if (object.id != file.ID || object.type != "blob" || object.size != file.Size) {
      file.Lines = -1;
      return;
    }
    file.Lines = countLines(object.content);
    counted.emplace(file.ID, file.Lines);
  });
  for (size_t i = 0; i < files.size(); ++i) {
    File& file = files[i];
    if (file.Lines < 0) continue;
    const auto first = pending.find(file.ID);
    if (first != pending.end() && first->second != i) file.Lines = files[first->second].Lines;
  }
  saveLines(counted);
}

void treeCommand(Request& request) {
  request.result.Files = snapshot(request.git, request.object(2));
}
