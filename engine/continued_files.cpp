#include "continued_files.h"

#include "cache.h"
#include "fields.h"
#include "json_writer.h"
#include "snapshot.h"
#include "text_queries.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <future>
#include <optional>
#include <vector>

namespace {

struct StoredFile {
  std::string_view path;  // as git writes it: in the list, or in `escaped` when it was escaped
  std::string_view text;  // the encoded element
};

// The four hexadecimal digits at `at`, or -1.
long escapedPoint(std::string_view text, size_t at) {
  if (at + 4 > text.size()) return -1;
  long point = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int digit = hexValue(text[at + k]);
    if (digit < 0) return -1;
    point = point * 16 + digit;
  }
  return point;
}

// The path bytes of the JSON string starting after its opening quote at
// `at`; `at` ends on the closing quote. Nothing for a path the writer could
// not keep exactly (it writes bytes that are not UTF-8 as U+FFFD escapes).
std::optional<std::string> storedPath(std::string_view text, size_t& at) {
  std::string path;
  while (at < text.size() && text[at] != '"') {
    const char c = text[at++];
    if (c != '\\') {
      path += c;
      continue;
    }
    if (at >= text.size()) return {};
    const char e = text[at++];
    switch (e) {
      case '"': path += '"'; break;
      case '\\': path += '\\'; break;
      case '/': path += '/'; break;
      case 'b': path += '\b'; break;
      case 'f': path += '\f'; break;
      case 'n': path += '\n'; break;
      case 'r': path += '\r'; break;
      case 't': path += '\t'; break;
      case 'u': {
        long point = escapedPoint(text, at);
        at += 4;
        if (point < 0 || point == 0xFFFD) return {};
        if (point >= 0xD800 && point <= 0xDBFF) {
          if (text.substr(at, 2) != "\\u") return {};
          const long low = escapedPoint(text, at + 2);
          if (low < 0xDC00 || low > 0xDFFF) return {};
          at += 6;
          point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        } else if (point >= 0xDC00 && point <= 0xDFFF) {
          return {};
        }
        appendUtf8(path, uint32_t(point));
        break;
      }
      default:
        return {};
    }
  }
  if (at >= text.size()) return {};
  return path;
}

// The stored elements with their paths, which must ascend in byte order, the
// order in which "ls-tree -r" lists the trees git writes. Paths that were
// escaped are kept in `escaped`; the others are views into the list.
std::optional<std::vector<StoredFile>> storedFiles(std::string_view list,
                                                   std::deque<std::string>& escaped) {
  constexpr std::string_view kStart = "{\"Path\":\"";
  std::vector<StoredFile> files;
  // Elements are about a hundred bytes long: growing the list seldom.
  files.reserve(list.size() / 64 + 1);
  size_t at = 0;
  while (at < list.size()) {
    if (list.substr(at, kStart.size()) != kStart) return {};
    size_t end = at + kStart.size();
    // Most paths need no unescaping: they are taken where they lie.
    const size_t quote = list.find('"', end);
    if (quote == std::string_view::npos) return {};
    std::string_view path = list.substr(end, quote - end);
    if (path.find('\\') == std::string_view::npos) {
      end = quote;
    } else {
      std::optional<std::string> unescaped = storedPath(list, end);
      if (!unescaped) return {};
      path = escaped.emplace_back(std::move(*unescaped));
    }
    // The rest of the element holds no text that could hide a brace.
    const size_t close = list.find('}', end);
    if (close == std::string_view::npos) return {};
    if (!files.empty() && !(files.back().path < path)) return {};
    files.push_back({path, list.substr(at, close + 1 - at)});
    at = close + 1;
    if (at < list.size() && list[at++] != ',') return {};
  }
  return files;
}

struct Changed {
  std::string path;
  char status = 0;  // A, D, M or T
  std::string mode;
  std::string id;
};

// The entries that differ between the two trees, in path order, as listed.
std::optional<std::vector<Changed>> changedEntries(Git::Started& listing) {
  const std::string raw = listing.text();
  std::vector<Changed> changes;
  const std::vector<std::string_view> items = splitNul(raw);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string_view item = items[i];
    if (item.empty()) continue;
    // ":<old mode> <new mode> <old id> <new id> <status>", then the path.
    std::string_view parts[5];
    if (item[0] != ':' || fields(item.substr(1), parts, 5) != 5 || i + 1 >= items.size())
      return {};
    const std::string_view status = parts[4];
    if (status.size() != 1 || std::string_view("ADMT").find(status[0]) == std::string_view::npos)
      return {};
    changes.push_back({std::string(items[++i]), status[0], std::string(parts[1]),
                       std::string(parts[3])});
  }
  std::sort(changes.begin(), changes.end(),
            [](const Changed& a, const Changed& b) { return a.path < b.path; });
  for (size_t i = 1; i < changes.size(); ++i)
    if (changes[i - 1].path == changes[i].path) return {};
  return changes;
}

// The changes between two tips with the entries they leave, measured as a
// listing would measure them.
struct Measured {
  std::vector<Changed> changes;
  // Of the changes that are not deletions, in order; nothing when git
  // answered anything unexpected.
  std::optional<std::vector<File>> added;
  std::vector<std::pair<std::string, int64_t>> counted;
  std::exception_ptr failure;  // what ended the measuring, raised only when it is used
};

// What is measured before the stored entry is known to continue: a forward
// tip seldom changes more, a rewritten branch may change a whole tree.
constexpr size_t kMeasuredAhead = 64;
constexpr int64_t kCountedAhead = int64_t{4} << 20;  // bytes of blobs to count

// Measures the entries the changes leave: their sizes by a git already
// started, their line counts from the cache (asked meanwhile) or read by
// `counter`, whose git is ended as soon as the cache is known to hold them
// all. Many changes, or many bytes to read, are measured only once `wanted`
// says so.
void measure(Measured& out, Git::Stream& sizer,
             LineCounter& counter, const std::function<bool()>& wanted) {
  std::vector<const Changed*> kept;
  std::string ids;
  for (const Changed& change : out.changes) {
    if (change.status == 'D') continue;
    kept.push_back(&change);
    if (change.mode != "160000") ids += change.id + '\n';
  }
  if (kept.size() > kMeasuredAhead && !wanted()) return;
  // Any regular file may turn out countable once its size is known.
  std::vector<File> regular;
  for (const Changed* change : kept)
    if (File file = treeEntry(change->mode, change->id, 0, change->path); file.Lines == 0)
      regular.push_back(std::move(file));
  auto cached = std::async(std::launch::async, [&regular, &counter] {
    LineCounts known = knownLines(regular);
    // Nothing to read: its git ends while the sizes are read.
    if (std::none_of(regular.begin(), regular.end(),
                     [&](const File& file) { return !known.contains(file.ID); }))
      counter.readNothing();
    return known;
  });
  // Sizes of the blobs, in input order; a submodule's commit has none.
  std::vector<int64_t> sizes;
  sizer.child().feed(ids);
  sizer.child().endInput();
  std::string line;
  while (sizer.reader().until('\n', line) || !line.empty()) {
    std::string_view parts[3];
    if (fields(line, parts, 3) != 3 || parts[1] != "blob") return;
    sizes.push_back(parseCount(parts[2]));
    line.clear();
  }
  sizer.finish();
  std::vector<File> files;
  size_t next = 0;
  for (const Changed* change : kept) {
    int64_t size = 0;
    if (change->mode != "160000") {
      if (next >= sizes.size()) return;
      size = sizes[next++];
    }
    files.push_back(treeEntry(change->mode, change->id, size, change->path));
  }
  if (next != sizes.size()) return;
  const LineCounts known = cached.get();
  int64_t unread = 0;
  for (const File& file : files)
    if (file.Lines == 0 && !known.contains(file.ID)) unread += file.Size;
  if (unread > kCountedAhead && !wanted()) return;
  for (const auto& [id, lines] : counter.measure(files, known)) out.counted.emplace_back(id, lines);
  out.added = std::move(files);
}

}  // namespace

struct FileChanges::State {
  State(const Git& git, const std::string& savedTip, const std::string& tip,
        std::function<bool()> wanted)
      // Listed and measured on a thread of their own: they need nothing stored.
      : ready(std::async(std::launch::async, [&git, savedTip, tip,
                                              wanted = std::move(wanted)]() -> std::optional<Measured> {
          // The listing first: the measuring waits for it.
          Git::Started listing(git, {"diff-tree", "-r", "-z", "--no-renames", "--no-abbrev",
                                     "--ignore-submodules=none", savedTip, tip, "--"});
          Measured out;
          std::optional<Git::Stream> sizer;
          // Ready to read the new blobs once their sizes are known.
          std::optional<LineCounter> counter;
          try {
            sizer.emplace(git, std::vector<std::string>{"cat-file", "--batch-check"}, Child::Fed{});
            counter.emplace(git);
            // One object looked up while the listing runs finds git's packs
            // open once the sizes are asked; its answer is not needed.
            sizer->child().feed(tip + '\n');
            std::string answer;
            sizer->reader().until('\n', answer);
          } catch (...) {
            out.failure = std::current_exception();
          }
          auto changes = changedEntries(listing);
          if (!changes) return {};
          out.changes = std::move(*changes);
          if (out.failure) return out;
          try {
            measure(out, *sizer, *counter, wanted);
          } catch (...) {
            out.failure = std::current_exception();
          }
          return out;
        })) {}
  std::future<std::optional<Measured>> ready;
};

FileChanges::FileChanges(const Git& git, const std::string& savedTip, const std::string& tip,
                         std::function<bool()> wanted)
    : state_(std::make_unique<State>(git, savedTip, tip, std::move(wanted))) {}

FileChanges::~FileChanges() = default;

std::optional<ContinuedFiles> FileChanges::apply(std::string_view savedFiles) {
  std::deque<std::string> escaped;
  const auto stored = storedFiles(savedFiles, escaped);
  auto ready = state_->ready.get();
  if (!ready || !stored) return {};
  if (ready->failure) std::rethrow_exception(ready->failure);
  if (!ready->added) return {};
  const std::vector<Changed>& changes = ready->changes;
  const std::vector<File>& added = *ready->added;
  ContinuedFiles out;
  out.counted = std::move(ready->counted);

  EncodedPieces& pieces = out.pieces;
  // Unchanged stored elements are taken a run at a time.
  size_t runStart = 0, runEnd = 0;
  const auto flush = [&] {
    if (runEnd > runStart) {
      const char* begin = (*stored)[runStart].text.data();
      const StoredFile& last = (*stored)[runEnd - 1];
      pieces.emplace_back(std::in_place_type<std::string_view>,
                          std::string_view(begin, size_t(last.text.data() + last.text.size() - begin)));
    }
  };
  size_t i = 0, next = 0;
  for (const Changed& change : changes) {
    while (i < stored->size() && (*stored)[i].path < change.path) ++i;
    const bool listed = i < stored->size() && (*stored)[i].path == change.path;
    // Only an added path may be missing from the stored list, and only there.
    if (listed == (change.status == 'A')) return {};
    runEnd = i;
    flush();
    if (change.status != 'D') pieces.emplace_back(encodeElements(std::vector<File>{added[next++]}));
    if (listed) ++i;
    runStart = runEnd = i;
  }
  runEnd = stored->size();
  flush();
  return out;
}
