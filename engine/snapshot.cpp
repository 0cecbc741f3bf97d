#include "snapshot.h"

#include "cache.h"
#include "cat_file.h"
#include "text_queries.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// The next space-separated field of `text`, which is consumed up to it.
std::string_view field(std::string_view& text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  size_t end = start;
  while (end < text.size() && text[end] != ' ') ++end;
  const std::string_view out = text.substr(start, end - start);
  text.remove_prefix(end);
  return out;
}

// "<mode> <type> <id> <size>\t<path>" items, NUL-separated.
std::vector<File> listTree(const Git& git, const std::string& revision) {
  const std::string listing = git.run({"ls-tree", "-rlz", revision});
  std::vector<File> files;
  files.reserve(static_cast<size_t>(std::count(listing.begin(), listing.end(), '\0')) + 1);
  std::string_view rest = listing;
  while (!rest.empty()) {
    const size_t end = rest.find('\0');
    const std::string_view item = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const size_t tab = item.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string_view description = item.substr(0, tab);
    const std::string_view mode = field(description);
    field(description);  // the type
    File& file = files.emplace_back();
    file.ID = field(description);
    file.Size = parseCount(field(description));
    file.Path = item.substr(tab + 1);
    file.Lines = mode.substr(0, 3) == "100" && file.Size <= kCountLimit ? 0 : -1;
  }
  return files;
}

int64_t countLines(std::string_view content) {
  if (std::memchr(content.data(), '\0', content.size())) return -1;
  int64_t lines = std::count(content.begin(), content.end(), '\n');
  if (!content.empty() && content.back() != '\n') ++lines;
  return lines;
}

}  // namespace

std::vector<File> snapshot(const Git& git, const std::string& revision) {
  std::vector<File> files = listTree(git, revision);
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
  if (batch.empty()) return files;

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
  return files;
}

void treeCommand(Request& request) {
  request.result.Files = snapshot(request.git, request.object(2));
}
