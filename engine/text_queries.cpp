#include "text_queries.h"

#include "failure.h"
#include "fields.h"

#include <charconv>
#include <cstring>

namespace {

constexpr int64_t kPreviewLimit = 2000000;

void patch(Request& request, const std::string& word, std::vector<std::string> commits) {
  std::vector<std::string> arguments{word, "--no-ext-diff", "--no-textconv", "--stat", "-p"};
  arguments.insert(arguments.end(), commits.begin(), commits.end());
  arguments.push_back("--");
  for (size_t position : {4, 5}) {
    std::string path = request.arg(position);
    if (!path.empty()) arguments.push_back(std::move(path));
  }
  request.result.Text = request.git.run(arguments);
}

// Blob contents within the preview limit. The contents are read at once:
// more bytes than the limit mean a larger object. Only a failed read asks for
// the size first and reads again, so every failure is judged as ever.
std::string previewBlob(const Request& request, const std::string& id) {
  {
    Git::Stream blob(request.git, {"cat-file", "blob", id}, "");
    Child& child = blob.child();
    std::string text;
    char buffer[65536];
    while (text.size() <= size_t(kPreviewLimit)) {
      const size_t n = child.read(buffer, sizeof buffer);
      if (n == 0) break;
      text.append(buffer, n);
    }
    if (text.size() > size_t(kPreviewLimit)) throw Failure("Preview limit is 2 MB");
    if (child.wait() == 0) return text;
  }
  if (parseCount(request.git.run({"cat-file", "-s", id})) > kPreviewLimit)
    throw Failure("Preview limit is 2 MB");
  return request.git.run({"cat-file", "blob", id});
}

}  // namespace

int64_t parseCount(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

void showCommit(Request& request) { patch(request, "show", {request.object(2)}); }

void diffCommits(Request& request) {
  patch(request, "diff", {request.object(2), request.object(3)});
}

void fileBefore(Request& request) {
  const std::string commit = request.object(2);
  const std::string id = request.git.run({"rev-parse", "--verify", commit + ":" + request.arg(3)});
  request.result.Text = previewBlob(request, id);
}

void blobSource(Request& request) {
  std::string text = previewBlob(request, request.object(2));
  if (text.find('\0') != std::string::npos) text = "Binary file";
  request.result.Text = std::move(text);
}

void grepCommit(Request& request) {
  const std::string commit = request.object(2);
  const auto outcome = request.git.capture(
      {"grep", "--no-textconv", "-Ilz", "-F", "-e", request.arg(3), commit, "--"});
  if (outcome.status == 1) return;  // no match
  if (outcome.status != 0) throw Failure(outcome.error);
  const std::string prefix = commit + ":";
  std::string& text = request.result.Text;
  for (std::string_view item : splitNul(outcome.output)) {
    if (item.empty()) continue;
    if (item.substr(0, prefix.size()) == prefix) item.remove_prefix(prefix.size());
    text.append(item);
    text.push_back('\0');
  }
}

void searchHistory(Request& request) {
  const std::string commit = request.object(2);
  const std::string text = request.arg(3);
  // git aborts on an empty pickaxe; no commit changes the count of nothing.
  if (text.empty()) return;
  // Attached, the text is never read as an option, "--" included.
  request.result.Text = request.git.run(
      {"log", "--no-ext-diff", "--no-textconv", "--format=%H", "-S" + text, commit, "--"});
}

void deletedPaths(Request& request) {
  const std::string commit = request.object(2);
  const std::string needle = request.arg(3);
  // Each commit's record starts with an empty item, which no path can be,
  // then its id, then a line feed and its deleted paths: a path that looks
  // like a header is still a path.
  const std::string output =
      request.git.run({"log", "--no-ext-diff", "--no-textconv", "--format=%x00%H",
                       "--diff-filter=D", "--name-only", "-z", "-M", commit, "--"});
  enum class Next { Id, FirstPath, Path } next = Next::Path;
  std::string_view current;
  std::string& text = request.result.Text;
  for (std::string_view item : splitNul(output)) {
    if (item.empty()) {
      next = Next::Id;
      continue;
    }
    if (next == Next::Id) {
      current = item;
      next = Next::FirstPath;
      continue;
    }
    if (next == Next::FirstPath && item.front() == '\n') item.remove_prefix(1);
    next = Next::Path;
    if (item.find(needle) != std::string_view::npos) {
      text += current;
      text += '\n';
    }
  }
}
