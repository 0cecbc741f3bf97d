/*
 * Builds the import graph of one commit. The tree listing is narrowed to candidate files, whose
 * objects are then read in one batch; go.mod files give module paths and the others give import
 * names. Resolving comes last, once both sets are whole. Files left out for size, folder, binary
 * content or failed parsing are added up in one count that ends in the graph.
 */
#include "dependencies.h"

#include "cat_file.h"
#include "failure.h"
#include "import_graph.h"
#include "import_parsers.h"
#include "slash_path.h"
#include "text_queries.h"

#include <string_view>

namespace {

// In bytes; a file of exactly this size is still read.
constexpr int64_t kSizeLimit = 2000000;

// One regular file of the tree that the graph reads.
struct Candidate {
  std::string path;
  std::string id;
  int64_t size = 0;
};

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whitespace-separated word at `wanted` (from 0), or "" when there are fewer.
std::string_view word(std::string_view text, size_t wanted) {
  // Runs of spaces count as one gap, which matters because git pads the size column: word 3 of
  // "100644 blob ab12      37" is "37".
  size_t at = 0;
  for (size_t index = 0;; ++index) {
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at >= text.size()) return {};
    size_t end = at;
    while (end < text.size() && !isSpace(text[end])) ++end;
    if (index == wanted) return text.substr(at, end - at);
    at = end;
  }
}

// The regular files that the graph may read from "ls-tree -rlz" output
// (items "<mode> <type> <id> <size>\t<path>", each ended by NUL); files over
// the size limit or under an excluded folder only count as skipped.
std::vector<Candidate> listCandidates(std::string_view listing, int64_t& skipped) {
  std::vector<Candidate> kept;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\0', start);
    if (end == std::string_view::npos) end = listing.size();
    const std::string_view item = listing.substr(start, end - start);
    start = end + 1;
    // The first tab ends the description; any later one belongs to the path, which -z leaves
    // unquoted.
    const size_t tab = item.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view description = item.substr(0, tab);
    const std::string_view path = item.substr(tab + 1);
    // Modes 100644 and 100755 are regular files; symbolic links (120000) and submodules (160000)
    // drop out here. None of these, nor an unsupported path, counts as skipped.
    if (!supported(path) || description.substr(0, 3) != "100") continue;
    const int64_t size = parseCount(word(description, 3));
    if (size > kSizeLimit || excluded(path)) {
      ++skipped;
      continue;
    }
    kept.push_back({std::string(path), std::string(word(description, 2)), size});
  }
  return kept;
}

bool isGoMod(std::string_view path) {
  const size_t slash = path.rfind('/');
  return (slash == std::string_view::npos ? path : path.substr(slash + 1)) == "go.mod";
}

// The module path a go.mod declares: the second word of its first "module" line.
bool moduleOf(std::string_view content, std::string& module) {
  size_t start = 0;
  // With <=, an empty last line gets a pass too; start then becomes size + 1 and ends the loop.
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = content.substr(start, end - start);
    start = end + 1;
    std::string_view second = word(line, 1);
    // The first word must be exactly "module", so a commented line is passed over, as is one with
    // no second word.
    if (second.empty() || word(line, 0) != "module") continue;
    while (!second.empty() && second.front() == '"') second.remove_prefix(1);
    while (!second.empty() && second.back() == '"') second.remove_suffix(1);
    module = std::string(second);
    return true;
  }
  return false;
}

}  // namespace

// For id ab12 and size 37, "ab12 blob 37" matches, while "ab12 missing" fails for want of a second
// space. The type in the middle is not compared, and the size is compared as text, so "037" would
// fail.
bool batchHeaderMatches(std::string_view header, std::string_view id, int64_t size) {
  const size_t first = header.find(' ');
  if (first == 0 || first == std::string_view::npos) return false;
  const size_t second = header.find(' ', first + 1);
  if (second == first + 1 || second == std::string_view::npos) return false;
  const std::string_view last = header.substr(second + 1);
  if (last.empty() || last.find(' ') != std::string_view::npos) return false;
  return header.substr(0, first) == id && last == std::to_string(size);
}

Graph dependencies(const Git& git, const std::string& tip) {
  int64_t skipped = 0;
  const std::vector<Candidate> files = listCandidates(git.run({"ls-tree", "-rlz", tip}), skipped);

  std::vector<std::string> ids;
  ids.reserve(files.size());
  for (const Candidate& file : files) ids.push_back(file.id);

  std::vector<imports> sources;
  ModuleMap modules;
  size_t next = 0;
  readObjects(git, ids, [&](const BatchObject& object) {
    // Pairs the answer with its file by position, which holds only while answers come in the order
    // of `ids`. The index advances before any return, so a skipped object does not shift the later
    // pairs.
    const Candidate& file = files[next++];
    if (!batchHeaderMatches(object.header, file.id, file.size))
      throw Failure("Invalid dependency object");
    const std::string_view content = object.content;
    if (content.find('\0') != std::string_view::npos) {
      ++skipped;
      return;
    }
    if (isGoMod(file.path)) {
      std::string module;
      // A go.mod without a module line adds no entry and does not count as skipped.
      if (moduleOf(content, module)) modules[folderOf(file.path)] = std::move(module);
      return;
    }
    auto names = parseImports(file.path, content);
    if (!names) {
      ++skipped;
      return;
    }
    sources.push_back({file.path, std::move(*names)});
  });

  // Must wait for the whole batch: a go.mod may be listed after sources that need it, as "go.mod"
  // comes after "api/server.go".
  Graph graph = resolve(sources, modules);
  graph.Skipped = skipped;
  return graph;
}

void importGraph(Request& request) {
  request.result.Graph = dependencies(request.git, request.object(2));
}
