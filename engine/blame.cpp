#include "blame.h"

#include "failure.h"
#include "fields.h"
#include "git_path.h"
#include "text_queries.h"

#include <algorithm>
#include <cstring>

namespace {

// The blob id of `path` in `tip`, when `path` names exactly one regular file there.
std::string regularFile(const Git& git, const std::string& tip, const std::string& path) {
  // git refuses an empty pathspec with its own words; it names no file either.
  if (path.empty()) throw Failure("Choose a regular file at this revision.");
  const std::string listing = git.run({"ls-tree", "-z", tip, "--", path});
  // A folder lists its entries and a missing path lists nothing, so the one
  // entry must be the path itself.
  const size_t end = listing.find('\0');
  const std::string_view entry = std::string_view(listing).substr(0, end);
  const bool single = end == std::string::npos || end + 1 == listing.size();
  const size_t tab = entry.find('\t');
  if (!single || tab == std::string_view::npos || entry.substr(tab + 1) != path)
    throw Failure("Choose a regular file at this revision.");
  const std::string_view description = entry.substr(0, tab);
  const auto parts = fields(description);
  if (description.substr(0, 3) != "100" || parts.size() < 3)
    throw Failure("Choose a regular file at this revision.");
  return std::string(parts[2]);
}

}  // namespace

std::vector<Attribution> parseBlame(std::string_view text) {
  std::vector<Attribution> lines;
  Attribution current;
  int64_t date = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.front() == '\t') {
      std::string_view code = line.substr(1);
      if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
      current.Code = std::string(code);
      current.Date = date;
      lines.push_back(std::move(current));
      current = Attribution();
      date = 0;
      continue;
    }
    const size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (current.Hash.empty()) {
      const auto parts = fields(value);
      if (parts.size() >= 2) {
        current.Hash = std::string(key);
        current.Original = parseCount(parts[0]);
        current.Line = parseCount(parts[1]);
      }
    } else if (key == "author") {
      current.Author = std::string(value);
    } else if (key == "author-time") {
      date = parseCount(value);
    } else if (key == "filename") {
      current.Path = gitPath(value);
    } else if (key == "previous") {
      const size_t cut = value.find(' ');
      current.Previous = std::string(value.substr(0, cut));
      current.Old = cut == std::string_view::npos ? std::string() : gitPath(value.substr(cut + 1));
    }
  }
  return lines;
}

std::vector<Attribution> blame(const Git& git, const std::string& tip, const std::string& path) {
  // git blame takes by far the longest, so it starts first and works while the
  // checks run; a refused file only ends it early.
  Git::Stream attribution(git, {"blame", "--no-textconv", "--line-porcelain", tip, "--", path}, "",
                          ErrorMode::Collect);
  const std::string id = regularFile(git, tip, path);
  if (parseCount(git.run({"cat-file", "-s", id})) > kBlameBytes)
    throw Failure("Blame is limited to 2 MB.");
  const std::string content = git.run({"cat-file", "blob", id});
  if (std::memchr(content.data(), '\0', content.size()))
    throw Failure("Binary files have no line attribution.");
  if (std::count(content.begin(), content.end(), '\n') > kBlameLines)
    throw Failure("Blame is limited to 50,000 lines.");
  const std::string output = attribution.child().readAll();
  attribution.finish();
  return parseBlame(output);
}

void blameCommand(Request& request) {
  const std::string tip = request.object(2);
  request.result.Blame = blame(request.git, tip, request.arg(3));
}
