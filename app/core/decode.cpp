#include "core/decode.h"

#include "core/crew.h"
#include "core/error.h"
#include "core/memory_pages.h"
#include "core/processors.h"
#include "core/shared_texts.h"

#include <simdjson.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
#include <string_view>

namespace {

using namespace simdjson;

// Where and why the answer broke; keys are added while the failure unwinds.
struct Broken {
  QString where;
  QString what;

  void under(std::string_view key) { prepend(QString::fromUtf8(key.data(), qsizetype(key.size()))); }
  void at(size_t index) { prepend(QStringLiteral("[%1]").arg(index)); }

 private:
  // "Commits" + "[3]" + "Changes" reads Commits[3].Changes.
  void prepend(const QString& part) {
    const bool joined = where.isEmpty() || where.startsWith(u'[');
    where = part + (joined ? QString() : QStringLiteral(".")) + where;
  }
};

// Histories this long are decoded in slices, one per processor, at most
// this many; for shorter ones, threads cost more than they save.
constexpr size_t kSliceMinimum = 8192;
constexpr size_t kSlicesAtMost = 8;

// Key comparison with the literal's length known at compile time.
template <size_t N>
bool is(std::string_view key, const char (&name)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

[[noreturn]] void fail(const char* what) { throw Broken{{}, QString::fromLatin1(what)}; }

void check(error_code code, const char* what) {
  if (code == SUCCESS) return;
  if (code == INCORRECT_TYPE) fail(what);
  throw Broken{{}, QString::fromLatin1(error_message(code))};
}

// Hands each field of an object to `handle`; a failure names its key.
template <class Handle>
void fields(dom::element value, Handle&& handle) {
  dom::object object;
  check(value.get_object().get(object), "expected an object");
  for (const auto [key, entry] : object) {
    try {
      handle(key, entry);
    } catch (Broken& broken) {
      broken.under(key);
      throw;
    }
  }
}

template <class Element>
void elements(dom::element value, Element&& element) {
  dom::array array;
  check(value.get_array().get(array), "expected an array");
  size_t index = 0;
  for (const dom::element entry : array) {
    try {
      element(entry);
    } catch (Broken& broken) {
      broken.at(index);
      throw;
    }
    ++index;
  }
}

size_t countOf(dom::element value) {
  dom::array array;
  check(value.get_array().get(array), "expected an array");
  return array.size();
}

void require(unsigned seen, unsigned all, std::initializer_list<const char*> names) {
  if (seen == all) return;
  unsigned bit = 1;
  for (const char* name : names) {
    if (!(seen & bit)) throw Broken{QString::fromLatin1(name), QStringLiteral("missing")};
    bit <<= 1;
  }
}

// Whether `text` is `bytes`, all ASCII; false for anything else.
bool sameAscii(const QString& text, std::string_view bytes) {
  if (text.size() != qsizetype(bytes.size())) return false;
  const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80 || chars[i] != char16_t(bytes[i])) return false;
  return true;
}

// Whether `text` is the UTF-8 `bytes` decoded.
bool sameText(const QString& text, std::string_view bytes) {
  if (sameAscii(text, bytes)) return true;
  return !isAscii(bytes) && text == QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Each record marks the required fields it has met in the bits of `seen`.
class Decoder {
 public:
  Decoder() = default;
  // A decoder for one slice of the commits: texts found in `seed` (frozen
  // while the slices run) are shared with it.
  explicit Decoder(const SharedTexts* seed) : seed_(seed) {}

  // The commits decoded elsewhere, in place of the answer's (empty) list:
  // it fills the report's commits and timeline from the timeline's ids as
  // sent, and the report's files from `files`, sharing `texts`, which
  // already holds the files' paths, their texts still to be made.
  using CommitSource = std::function<void(Report& report, const std::vector<std::string_view>& timeline,
                                          SharedTexts& texts, const std::vector<dom::element>& files)>;
  Report report(dom::element top, const CommitSource* elsewhere = nullptr);
  // Also gives the commit's id as sent.
  Commit commit(dom::element value, std::string_view& hash);
  File file(dom::element value);
  // The last commit's parents as sent; the next commit decoded starts afresh.
  std::string_view restart() {
    previousParents_ = QString();
    return std::exchange(previousParentsBytes_, std::string_view());
  }

 private:
  std::string_view raw(dom::element value) {
    std::string_view text;
    check(value.get_string().get(text), "expected a text");
    return text;
  }
  QString text(dom::element value) {
    const std::string_view bytes = raw(value);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  }
  // One shared copy per distinct text.
  QString shared(dom::element value) {
    const std::string_view bytes = raw(value);
    if (seed_)
      if (const QString* found = seed_->find(bytes)) return *found;
    return texts_.get(bytes);
  }
  QString name(dom::element value) { return names_.get(raw(value)); }
  // A commit id, shared with the previous commit's parents when they match:
  // in git log order a commit nearly always follows its child.
  QString id(std::string_view bytes) {
    if (bytes == previousParentsBytes_) return previousParents_;
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  }
  // Also gives each commit's id as sent, in `hashes`.
  QList<Commit> commits(dom::element value, std::vector<std::string_view>& hashes);
  static qint64 integer(dom::element value) {
    int64_t number = 0;
    check(value.get_int64().get(number), "expected an integer");
    return number;
  }
  static bool flag(dom::element value) {
    bool result = false;
    check(value.get_bool().get(result), "expected a boolean");
    return result;
  }
  static bool null(dom::element value) { return value.is_null(); }

  std::vector<std::string_view> raws(dom::element value) {
    std::vector<std::string_view> list;
    list.reserve(countOf(value));
    elements(value, [&](dom::element entry) { list.push_back(raw(entry)); });
    return list;
  }
  // Adds the files' paths to the shared texts as decoding them would, but
  // leaves their texts to be made; gives the files.
  std::vector<dom::element> paths(dom::element value) {
    std::vector<dom::element> items;
    items.reserve(countOf(value));
    elements(value, [&](dom::element entry) {
      fields(entry, [&](std::string_view key, dom::element v) {
        if (is(key, "Path")) texts_.add(raw(v));
      });
      items.push_back(entry);
    });
    return items;
  }
  QStringList texts(dom::element value, bool share) {
    QStringList list;
    list.reserve(qsizetype(countOf(value)));
    elements(value, [&](dom::element entry) { list.append(share ? shared(entry) : text(entry)); });
    return list;
  }
  template <class Record, class One>
  QList<Record> list(dom::element value, One&& one) {
    QList<Record> records;
    records.reserve(qsizetype(countOf(value)));
    elements(value, [&](dom::element entry) { records.append(one(entry)); });
    return records;
  }

  Change change(dom::element value);
  Revision revision(dom::element value);
  Attribution attribution(dom::element value);
  ModuleNode node(dom::element value);
  ModuleGraph graph(dom::element value);

  const SharedTexts* seed_ = nullptr;
  SharedTexts texts_;
  SharedTexts names_{true};
  QString previousParents_;
  std::string_view previousParentsBytes_;
};

Change Decoder::change(dom::element value) {
  Change c;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Path")) c.Path = shared(v), seen |= 1;
    else if (is(key, "Old")) c.Old = shared(v), seen |= 2;
    else if (is(key, "Add")) c.Add = integer(v), seen |= 4;
    else if (is(key, "Del")) c.Del = integer(v), seen |= 8;
  });
  require(seen, 15, {"Path", "Old", "Add", "Del"});
  return c;
}

Commit Decoder::commit(dom::element value, std::string_view& hash) {
  Commit c;
  unsigned seen = 0;
  std::string_view parents;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Hash")) hash = raw(v), seen |= 1;
    else if (is(key, "Author")) c.Author = name(v), seen |= 2;
    else if (is(key, "Message")) c.Message = text(v), seen |= 4;
    else if (is(key, "Parents")) parents = raw(v), seen |= 8;
    else if (is(key, "Date")) c.Date = integer(v), seen |= 16;
    else if (is(key, "Changes"))
      c.Changes = list<Change>(v, [&](dom::element e) { return change(e); }), seen |= 32;
  });
  require(seen, 63, {"Hash", "Author", "Message", "Parents", "Date", "Changes"});
  c.Hash = id(hash);
  c.Parents = QString::fromUtf8(parents.data(), qsizetype(parents.size()));
  previousParents_ = c.Parents;
  previousParentsBytes_ = parents;
  return c;
}

// Long histories are decoded in slices on several threads; paths come from
// the table the tip's files filled, so slices share them.
QList<Commit> Decoder::commits(dom::element value, std::vector<std::string_view>& hashes) {
  dom::array array;
  check(value.get_array().get(array), "expected an array");
  std::vector<dom::element> items;
  items.reserve(array.size());
  for (const dom::element item : array) items.push_back(item);

  QList<Commit> result(qsizetype(items.size()));
  Commit* out = result.data();
  hashes.resize(items.size());
  const size_t slices = items.size() < kSliceMinimum
                            ? 1
                            : size_t(std::clamp(processorCount(), 1, int(kSlicesAtMost)));
  std::vector<std::optional<Broken>> failures(slices);
  const auto decodeSlice = [&](size_t slice) {
    Decoder decoder(&texts_);
    const size_t begin = items.size() * slice / slices, end = items.size() * (slice + 1) / slices;
    for (size_t i = begin; i < end; ++i) {
      try {
        out[i] = decoder.commit(items[i], hashes[i]);
      } catch (Broken& broken) {
        broken.at(i);
        failures[slice] = std::move(broken);
        return;
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    for (size_t slice = 1; slice < slices; ++slice) workers.emplace_back(decodeSlice, slice);
    decodeSlice(0);
  }
  for (auto& failure : failures)
    if (failure) throw *failure;
  return result;
}

File Decoder::file(dom::element value) {
  File f;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Path")) f.Path = shared(v), seen |= 1;
    else if (is(key, "ID")) f.ID = text(v), seen |= 2;
    else if (is(key, "Size")) f.Size = integer(v), seen |= 4;
    else if (is(key, "Lines")) f.Lines = integer(v), seen |= 8;
  });
  require(seen, 15, {"Path", "ID", "Size", "Lines"});
  return f;
}

Revision Decoder::revision(dom::element value) {
  Revision r;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Hash")) r.Hash = shared(v), seen |= 1;
    else if (is(key, "Path")) r.Path = shared(v), seen |= 2;
    else if (is(key, "Old")) r.Old = shared(v), seen |= 4;
    else if (is(key, "Kind")) r.Kind = shared(v), seen |= 8;
    else if (is(key, "Blob")) r.Blob = text(v), seen |= 16;
    else if (is(key, "Lines")) r.Lines = integer(v), seen |= 32;
    else if (is(key, "Add")) r.Add = integer(v), seen |= 64;
    else if (is(key, "Del")) r.Del = integer(v), seen |= 128;
  });
  require(seen, 255, {"Hash", "Path", "Old", "Kind", "Blob", "Lines", "Add", "Del"});
  return r;
}

Attribution Decoder::attribution(dom::element value) {
  Attribution a;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Hash")) a.Hash = shared(v), seen |= 1;
    else if (is(key, "Author")) a.Author = name(v), seen |= 2;
    else if (is(key, "Path")) a.Path = shared(v), seen |= 4;
    else if (is(key, "Previous")) a.Previous = shared(v), seen |= 8;
    else if (is(key, "Old")) a.Old = shared(v), seen |= 16;
    else if (is(key, "Code")) a.Code = text(v), seen |= 32;
    else if (is(key, "Line")) a.Line = integer(v), seen |= 64;
    else if (is(key, "Original")) a.Original = integer(v), seen |= 128;
    else if (is(key, "Date")) a.Date = integer(v), seen |= 256;
  });
  require(seen, 511,
          {"Hash", "Author", "Path", "Previous", "Old", "Code", "Line", "Original", "Date"});
  return a;
}

ModuleNode Decoder::node(dom::element value) {
  ModuleNode n;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Files")) n.Files = texts(v, true), seen |= 1;
    else if (is(key, "Imports")) n.Imports = texts(v, true), seen |= 2;
    else if (is(key, "Users")) n.Users = texts(v, true), seen |= 4;
    else if (is(key, "Cycle")) n.Cycle = integer(v), seen |= 8;
  });
  require(seen, 15, {"Files", "Imports", "Users", "Cycle"});
  return n;
}

ModuleGraph Decoder::graph(dom::element value) {
  ModuleGraph g;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (is(key, "Nodes")) {
      g.Nodes.clear();
      fields(v, [&](std::string_view id, dom::element n) {
        g.Nodes.insert(QString::fromUtf8(id.data(), qsizetype(id.size())), node(n));
      });
      seen |= 1;
    } else if (is(key, "Skipped")) g.Skipped = integer(v), seen |= 2;
    else if (is(key, "Unresolved")) g.Unresolved = integer(v), seen |= 4;
    else if (is(key, "Edges")) g.Edges = integer(v), seen |= 8;
    else if (is(key, "Components")) g.Components = integer(v), seen |= 16;
  });
  require(seen, 31, {"Nodes", "Skipped", "Unresolved", "Edges", "Components"});
  return g;
}

// A chain commit's parent text becomes its parent's id, when they match.
void shareParent(Commit& commit, const QString& parent) {
  if (!commit.Parents.isSharedWith(parent) && commit.Parents == parent) commit.Parents = parent;
}

// The timeline's entries from `from` on, which no commit matched, decoded as sent.
void decodeUnmatched(QStringList& timeline, const std::vector<std::string_view>& ids, size_t from) {
  for (size_t entry = from; entry < ids.size(); ++entry)
    timeline[qsizetype(entry)] = QString::fromUtf8(ids[entry].data(), qsizetype(ids[entry].size()));
}

// The first-parent chain runs through the commits in the timeline's order,
// newest first: its ids become the timeline's entries, and each chain
// commit's parent text becomes the entry before it. Entries past the last
// one found are decoded as sent. `hashes` are the commits' ids as sent: an
// ASCII entry is its commit's id exactly when their bytes are equal.
QStringList timelineOf(const std::vector<std::string_view>& ids,
                       const std::vector<std::string_view>& hashes, QList<Commit>& commits) {
  QStringList timeline(qsizetype(ids.size()));
  size_t next = 0;
  bool ascii = ids.empty() || isAscii(ids[0]);  // of ids[next]
  // The walk reads every commit's id as sent, each apart in the parse's
  // texts; the ids ahead are fetched while one is compared.
  constexpr size_t kAhead = 8;
  for (qsizetype i = commits.size() - 1; i >= 0 && next < ids.size(); --i) {
    if (size_t(i) >= kAhead) __builtin_prefetch(hashes[size_t(i) - kAhead].data());
    Commit& commit = commits[i];
    if (hashes[size_t(i)] != ids[next] && (ascii || !sameText(commit.Hash, ids[next]))) continue;
    timeline[qsizetype(next)] = commit.Hash;
    if (next > 0) shareParent(commit, timeline[qsizetype(next - 1)]);
    ++next;
    if (next < ids.size()) ascii = isAscii(ids[next]);
  }
  decodeUnmatched(timeline, ids, next);
  return timeline;
}

Report Decoder::report(dom::element top, const CommitSource* elsewhere) {
  Report r;
  unsigned seen = 0;
  // Commits wait for the files, whose paths they share.
  std::optional<dom::element> commitValue;
  // The timeline's ids become texts once the commits, whose ids they share,
  // are decoded.
  std::vector<std::string_view> timeline;
  // With the commits elsewhere, the files are decoded beside them.
  std::vector<dom::element> files;
  fields(top, [&](std::string_view key, dom::element v) {
    // Absent and null optionals give none; a present value must be whole.
    if (is(key, "Graph")) r.Graph = null(v) ? std::nullopt : std::optional(graph(v));
    else if (is(key, "Blame"))
      r.Blame = null(v) ? std::nullopt
                        : std::optional(list<Attribution>(v, [&](dom::element e) { return attribution(e); }));
    else if (is(key, "Revisions"))
      r.Revisions = null(v) ? std::nullopt
                            : std::optional(list<Revision>(v, [&](dom::element e) { return revision(e); }));
    else if (is(key, "Working")) r.Working = null(v) ? std::nullopt : std::optional(texts(v, false));
    else if (is(key, "Root")) r.Root = text(v), seen |= 1;
    else if (is(key, "Branch")) r.Branch = shared(v), seen |= 2;
    else if (is(key, "Tip")) r.Tip = shared(v), seen |= 4;
    else if (is(key, "Text")) r.Text = text(v), seen |= 8;
    else if (is(key, "Branches")) r.Branches = texts(v, true), seen |= 16;
    else if (is(key, "Timeline")) timeline = raws(v), seen |= 32;
    else if (is(key, "Commits")) commitValue = v, seen |= 64;
    else if (is(key, "Files")) {
      if (elsewhere) files = paths(v);
      else r.Files = list<File>(v, [&](dom::element e) { return file(e); });
      seen |= 128;
    }
    else if (is(key, "Shallow")) r.Shallow = flag(v), seen |= 256;
  });
  require(seen, 511,
          {"Root", "Branch", "Tip", "Text", "Branches", "Timeline", "Commits", "Files", "Shallow"});
  try {
    if (elsewhere) {
      if (countOf(*commitValue) != 0) fail("expected the list left out");
      (*elsewhere)(r, timeline, texts_, files);
    } else {
      std::vector<std::string_view> hashes;
      r.Commits = commits(*commitValue, hashes);
      r.Timeline = timelineOf(timeline, hashes, r.Commits);
    }
  } catch (Broken& broken) {
    broken.under("Commits");
    throw;
  }
  if (!r.Timeline.isEmpty() && r.Tip == r.Timeline.last()) r.Tip = r.Timeline.last();
  return r;
}

// Answers this long are parsed into buffers made ready for them: faulted in
// while the answer arrives, or else backed by huge pages.
constexpr size_t kLongAnswer = size_t(8) << 20;

// Asks for huge pages on the whole 2 MB pages inside a fresh buffer.
void preferHugePages(const void* start, size_t bytes) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(start);
  const PageSpan pages = wholePages(base, base + bytes, uintptr_t(2) << 20);
  if (pages.end > pages.begin)
    madvise(reinterpret_cast<void*>(pages.begin), pages.end - pages.begin, MADV_HUGEPAGE);
}

// A fresh parser for `size` bytes. A long answer's parse writes tens of
// megabytes into the parser's fresh buffers, and their page faults cost about
// as much as the parse itself; huge pages save most of them. The lengths are
// the least simdjson allocates for each buffer.
void prepare(dom::parser& parser, size_t size) {
  if (size < kLongAnswer) return;
  if (parser.allocate(size) != SUCCESS || parser.doc.allocate(size) != SUCCESS) return;
  preferHugePages(parser.doc.tape.get(), (size + 3) * sizeof(uint64_t));
  preferHugePages(parser.doc.string_buf.get(), 5 * size / 3);
  preferHugePages(parser.implementation->structural_indexes.get(), size * sizeof(uint32_t));
}

// Faults in [from, to) of a buffer at once, in whole pages, so the parse
// finds them ready. Says false when the kernel cannot.
bool populate(void* start, size_t from, size_t to) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(start);
  const PageSpan pages = wholePages(base + from, base + to);
  return populateWrite(pages.begin, pages.end);
}

}  // namespace

// The buffers are allocated and faulted in on a thread of their own, so the
// reader keeps the engine's pipe drained meanwhile.
struct DecodeRoom::Buffers {
  dom::parser parser;
  size_t capacity = 0;  // the longest answer the buffers hold
  size_t ready = 0;     // the answer length they are faulted in for

  std::mutex lock;
  std::condition_variable woken;
  size_t wanted = 0;   // the answer's length so far
  bool last = false;   // no more reads come
  bool dropped = false;  // the answer is not decoded after all
  std::thread worker{[this] { work(); }};

  ~Buffers() {
    {
      const std::lock_guard<std::mutex> held(lock);
      dropped = true;
    }
    settle();
  }

  void want(size_t size) {
    {
      const std::lock_guard<std::mutex> held(lock);
      wanted = size;
    }
    woken.notify_one();
  }
  // Waits until the buffers are ready for the whole answer.
  void settle() {
    {
      const std::lock_guard<std::mutex> held(lock);
      last = true;
    }
    woken.notify_one();
    if (worker.joinable()) worker.join();
  }

 private:
  void work() {
    bool populating = true;
    while (true) {
      size_t size;
      {
        std::unique_lock<std::mutex> held(lock);
        woken.wait(held, [&] { return last || dropped || wanted > ready; });
        if (dropped || wanted <= ready) return;
        size = wanted;
      }
      if (size > capacity) {
        // Room for four times what has come, so a long answer is seldom moved.
        const size_t grown = 4 * size;
        if (parser.allocate(grown) != SUCCESS || parser.doc.allocate(grown) != SUCCESS) {
          capacity = 0;
          return;
        }
        capacity = grown;
        ready = 0;
      }
      // The parse's share of each buffer per answer byte (the tape, the
      // texts, the structural indexes), a little over what an overview uses.
      const auto upTo = [](size_t length, size_t parts) { return length * parts / 8; };
      populating = populating && populate(parser.doc.tape.get(), upTo(ready, 7), upTo(size, 7)) &&
                   populate(parser.doc.string_buf.get(), upTo(ready, 9), upTo(size, 9)) &&
                   populate(parser.implementation->structural_indexes.get(), upTo(ready, 6), upTo(size, 6));
      ready = size;
    }
  }
};

namespace {

// Answers this long (and shorter than a long one) have their commit list
// cut into pieces that are parsed and decoded side by side, one piece per
// processor, at most this many, each at least this long.
constexpr size_t kCutAnswer = size_t(512) << 10;
constexpr size_t kPiecesAtMost = 16;
constexpr size_t kPieceLeast = size_t(64) << 10;

// A piece is one level shallower than in the whole answer.
constexpr size_t kPieceDepth = DEFAULT_MAX_DEPTH - 1;

// Where an answer's commit list lies: `open` and `close` are the places of
// its brackets. Only for the engine's own layout, `"Commits":[…],"Files":[`,
// where the rest of the answer holds no other "Commits" and no escape, so
// that no other key can be "Commits"; parsing the rest with an empty list
// in its place then shows that the list is the answer's own.
struct Cut {
  size_t open = 0;
  size_t close = 0;
};

std::optional<Cut> cutOf(std::string_view text) {
  constexpr std::string_view name = "Commits\"", opening = "Commits\":[", closing = "],\"Files\":[";
  const size_t at = text.find(opening);
  if (at == std::string_view::npos || at < 2 || text[at - 1] != '"' ||
      (text[at - 2] != ',' && text[at - 2] != '{'))
    return std::nullopt;
  Cut cut;
  cut.open = at + opening.size() - 1;
  // The list's end is the last `],"Files":[`; the files hold no brackets.
  for (size_t end = text.size(); end > cut.open + 1;) {
    const void* found = memrchr(text.data() + cut.open + 1, ']', end - cut.open - 1);
    if (!found) return std::nullopt;
    end = size_t(static_cast<const char*>(found) - text.data());
    if (text.substr(end, closing.size()) == closing) {
      cut.close = end;
      break;
    }
  }
  if (cut.close == 0) return std::nullopt;
  const std::string_view before = text.substr(0, cut.open), after = text.substr(cut.close);
  if (before.find('\\') != std::string_view::npos || after.find('\\') != std::string_view::npos ||
      before.find(name) != at || after.find(name) != std::string_view::npos)
    return std::nullopt;
  return cut;
}

// Where commits' pieces begin inside the list's text: the first at 0, the
// others at the first commit after an even share.
std::vector<size_t> piecesOf(std::string_view list) {
  constexpr std::string_view between = "},{\"Hash\":\"";
  const size_t count = std::min({size_t(processorCount()), kPiecesAtMost, list.size() / kPieceLeast});
  std::vector<size_t> starts{0};
  for (size_t piece = 1; piece < count; ++piece) {
    const size_t at = list.find(between, std::max(list.size() * piece / count, starts.back() + 1));
    if (at == std::string_view::npos) break;
    starts.push_back(at + 2);
  }
  return starts;
}

// The timeline's ids by their bytes, each found at its first place; only
// when all are ASCII, so that equal texts are equal bytes.
class ChainIds {
 public:
  explicit ChainIds(const std::vector<std::string_view>& ids) : ids_(ids) {
    if (!std::all_of(ids.begin(), ids.end(), isAscii)) return;
    size_t size = 16;
    while (size < 2 * ids.size()) size *= 2;
    slots_.assign(size, -1);
    first_.resize(ids.size());
    for (size_t at = 0; at < ids.size(); ++at) {
      int32_t& slot = slots_[slotOf(ids[at])];
      if (slot < 0) slot = int32_t(at);
      first_[at] = slot;
    }
  }
  bool usable() const { return !slots_.empty(); }
  // The first place of `id`, or -1.
  int32_t find(std::string_view id) const { return slots_[slotOf(id)]; }
  int32_t first(size_t at) const { return first_[at]; }

 private:
  // The slot holding `id`, or the free one where it would go.
  size_t slotOf(std::string_view id) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(id) & mask;; i = (i + 1) & mask)
      if (slots_[i] < 0 || ids_[size_t(slots_[i])] == id) return i;
  }

  const std::vector<std::string_view>& ids_;
  std::vector<int32_t> slots_;  // places in `ids_`, -1 for free
  std::vector<int32_t> first_;
};

// One piece of the commit list, parsed on its own as a list.
struct Piece {
  std::unique_ptr<char[]> text;
  size_t length = 0;
  dom::parser parser;
  std::vector<dom::element> commits;
  bool parsed = false;
  size_t first = 0;  // the place of its first commit in the whole list
  size_t hand = 0;   // who parsed it

  void parse(std::string_view part) {
    length = part.size() + 2;
    text = std::make_unique_for_overwrite<char[]>(length + SIMDJSON_PADDING);
    text[0] = '[';
    std::memcpy(text.get() + 1, part.data(), part.size());
    text[length - 1] = ']';
    std::memset(text.get() + length, 0, SIMDJSON_PADDING);
    dom::element top;
    dom::array list;
    parsed = parser.allocate(length, kPieceDepth) == SUCCESS &&
             parser.parse(text.get(), length, false).get(top) == SUCCESS &&
             top.get_array().get(list) == SUCCESS;
    if (!parsed) return;
    commits.reserve(list.size());
    for (const dom::element commit : list) commits.push_back(commit);
  }
  void release() {
    commits = {};
    parser = dom::parser();
    text.reset();
  }
};

// Files are decoded beside the commits in runs this long.
constexpr size_t kFileRun = 128;

// A run of one piece's commits, decoded in one go.
struct Run {
  size_t piece = 0;
  size_t begin = 0;  // within the piece
  size_t end = 0;
};

// The pieces' commits in runs a few times shorter than a piece. Whoever
// parsed a piece decodes its runs first, while its parse is still in that
// processor's cache, then takes the others' runs that are left: a processor
// slowed down by other work holds up the round by a short run only.
class Runs {
 public:
  Runs(const std::vector<Piece>& pieces, size_t count, size_t hands)
      : pieces_(pieces), taken_(pieces.size()) {
    const size_t length = std::max(kLeast, count / (kPerHand * hands));
    for (size_t k = 0; k < pieces.size(); ++k) {
      firsts_.push_back(runs_.size());
      for (size_t begin = 0; begin < pieces[k].commits.size(); begin += length)
        runs_.push_back(Run{k, begin, std::min(pieces[k].commits.size(), begin + length)});
    }
    firsts_.push_back(runs_.size());
  }
  size_t size() const { return runs_.size(); }
  const Run& operator[](size_t at) const { return runs_[at]; }
  // A run nobody has taken; called once per run in all.
  size_t take(size_t hand) {
    for (size_t k = 0; k < pieces_.size(); ++k)
      if (pieces_[k].hand == hand)
        if (const std::optional<size_t> run = takeOf(k)) return *run;
    for (size_t k = 0;; k = (k + 1) % pieces_.size())
      if (const std::optional<size_t> run = takeOf(k)) return *run;
  }

 private:
  static constexpr size_t kPerHand = 4;
  static constexpr size_t kLeast = 16;

  std::optional<size_t> takeOf(size_t k) {
    if (taken_[k].load(std::memory_order_relaxed) >= firsts_[k + 1] - firsts_[k]) return std::nullopt;
    const size_t at = firsts_[k] + taken_[k].fetch_add(1);
    if (at < firsts_[k + 1]) return at;
    return std::nullopt;
  }

  const std::vector<Piece>& pieces_;
  std::vector<Run> runs_;
  std::vector<size_t> firsts_;  // each piece's first run, and the end
  std::vector<std::atomic<size_t>> taken_;
};

// The answer decoded with its commit list cut into pieces, parsed and
// decoded side by side; none when the answer is not laid out for it, or
// when anything in it is broken: the whole decode then says what.
std::optional<Report> decodeCut(const QByteArray& bytes) {
  const std::string_view text(bytes.constData(), size_t(bytes.size()));
  const std::optional<Cut> cut = cutOf(text);
  if (!cut) return std::nullopt;
  const std::string_view list = text.substr(cut->open + 1, cut->close - cut->open - 1);
  const std::vector<size_t> starts = piecesOf(list);
  if (starts.size() < 2) return std::nullopt;

  std::vector<Piece> pieces(starts.size());
  Crew crew(pieces.size() - 1);  // finishes its rounds before the pieces go
  crew.start(pieces.size(), [&](size_t k, size_t hand) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : list.size();
    pieces[k].parse(list.substr(starts[k], end - starts[k]));
    pieces[k].hand = hand;
  });

  // The rest of the answer, with an empty list in the commits' place.
  const size_t restLength = text.size() - (cut->close - cut->open - 1);
  const auto rest = std::make_unique_for_overwrite<char[]>(restLength + SIMDJSON_PADDING);
  std::memcpy(rest.get(), text.data(), cut->open + 1);
  std::memcpy(rest.get() + cut->open + 1, text.data() + cut->close, text.size() - cut->close);
  std::memset(rest.get() + restLength, 0, SIMDJSON_PADDING);
  dom::parser parser;
  dom::element top;
  if (parser.parse(rest.get(), restLength, false).get(top) != SUCCESS) return std::nullopt;

  const Decoder::CommitSource elsewhere = [&](Report& r, const std::vector<std::string_view>& ids,
                                              SharedTexts& texts,
                                              const std::vector<dom::element>& fileItems) {
    crew.finish();
    size_t count = 0;
    for (Piece& piece : pieces) {
      if (!piece.parsed) fail("a piece");
      piece.first = count;
      count += piece.commits.size();
    }
    // The paths' texts are made side by side while the commits' list is
    // made; nothing may fail before the next round finishes this one.
    const size_t unmade = texts.unmade(), makeRuns = (unmade + kFileRun - 1) / kFileRun;
    crew.start(makeRuns, [&](size_t job) { texts.make(job * kFileRun, std::min(unmade, (job + 1) * kFileRun)); });
    const qsizetype total = qsizetype(count);
    QList<Commit> commits(total);
    Commit* out = commits.data();
    std::vector<std::string_view> hashes(count);
    // Each commit finds its timeline entry on its own thread, unless an
    // entry is not ASCII: then ids and texts may differ in bytes.
    const ChainIds chainIds(ids);
    std::vector<int32_t> entryOf(chainIds.usable() ? count : 0);
    Runs runs(pieces, count, crew.hands());
    // One decoder per hand, so authors and other paths are copied once per hand.
    std::vector<std::optional<Decoder>> decoders(crew.hands());
    std::vector<std::string_view> lastParents(runs.size());
    std::atomic<bool> broken{false};
    // The files go first, in runs of their own.
    QList<File> files(qsizetype(fileItems.size()));
    File* filesOut = files.data();
    const size_t fileRuns = (fileItems.size() + kFileRun - 1) / kFileRun;
    crew.start(fileRuns + runs.size(), [&](size_t job, size_t hand) {
      std::optional<Decoder>& decoder = decoders[hand];
      if (!decoder) decoder.emplace(&texts);
      if (job < fileRuns) {
        try {
          for (size_t f = job * kFileRun; f < std::min(fileItems.size(), (job + 1) * kFileRun); ++f)
            filesOut[f] = decoder->file(fileItems[f]);
        } catch (const Broken&) {
          broken.store(true);
        }
        return;
      }
      const size_t r = runs.take(hand);
      const Run& run = runs[r];
      const Piece& piece = pieces[run.piece];
      size_t at = piece.first + run.begin;
      try {
        for (size_t i = run.begin; i < run.end; ++i, ++at) {
          out[at] = decoder->commit(piece.commits[i], hashes[at]);
          if (!entryOf.empty()) entryOf[at] = chainIds.find(hashes[at]);
        }
      } catch (const Broken&) {
        broken.store(true);
      }
      lastParents[r] = decoder->restart();
    });
    crew.finish();
    if (broken.load()) fail("a piece");
    r.Files = std::move(files);
    // A run's first id is shared with the parents before it, as in one go.
    for (size_t k = 1; k < runs.size(); ++k) {
      const size_t at = pieces[runs[k].piece].first + runs[k].begin;
      if (hashes[at] == lastParents[k - 1]) out[at].Hash = out[at - 1].Parents;
    }
    if (entryOf.empty()) {
      r.Commits = std::move(commits);
      r.Timeline = timelineOf(ids, hashes, r.Commits);
      return;
    }
    // The chain as timelineOf finds it, by the entries' first places.
    std::vector<size_t> chain;
    chain.reserve(ids.size());
    for (size_t i = count; i-- > 0 && chain.size() < ids.size();)
      if (entryOf[i] >= 0 && entryOf[i] == chainIds.first(chain.size())) chain.push_back(i);
    QStringList timeline(qsizetype(ids.size()));
    QString* entries = timeline.data();
    crew.start(pieces.size(), [&](size_t k, size_t hand) {
      // What the decode no longer reads goes here rather than on the caller.
      decoders[hand].reset();
      const size_t begin = pieces[k].first, end = begin + pieces[k].commits.size();
      pieces[k].release();
      for (size_t entry = 0; entry < chain.size(); ++entry) {
        Commit& commit = out[chain[entry]];
        if (chain[entry] < begin || chain[entry] >= end) continue;
        entries[entry] = commit.Hash;
        if (entry > 0) shareParent(commit, out[chain[entry - 1]].Hash);
      }
    });
    crew.finish();
    decodeUnmatched(timeline, ids, chain.size());
    r.Commits = std::move(commits);
    r.Timeline = std::move(timeline);
  };
  try {
    return Decoder().report(top, &elsewhere);
  } catch (const Broken&) {
    return std::nullopt;
  }
}

}  // namespace

DecodeRoom::DecodeRoom() = default;
DecodeRoom::~DecodeRoom() = default;

void DecodeRoom::arrived(qsizetype bytes) {
  if (size_t(bytes) < kLongAnswer) return;
  if (!buffers_) buffers_ = std::make_unique<Buffers>();
  buffers_->want(size_t(bytes));
}

Report decodeReport(const QByteArray& bytes) {
  DecodeRoom room;
  return decodeReport(bytes, room);
}

Report decodeReport(const QByteArray& bytes, DecodeRoom& room) {
  if (!room.buffers_ && size_t(bytes.size()) >= kCutAnswer && size_t(bytes.size()) < kLongAnswer)
    if (std::optional<Report> report = decodeCut(bytes)) return std::move(*report);
  std::optional<dom::parser> own;
  if (room.buffers_) room.buffers_->settle();
  const bool readied = room.buffers_ && room.buffers_->capacity >= size_t(bytes.size());
  dom::parser& parser = readied ? room.buffers_->parser : own.emplace();
  if (!readied) prepare(parser, size_t(bytes.size()));
  // The runner leaves room behind its output so the bytes are read in place.
  const bool roomy = size_t(bytes.capacity() - bytes.size()) >= SIMDJSON_PADDING;
  dom::element top;
  try {
    const error_code code =
        parser.parse(bytes.constData(), size_t(bytes.size()), !roomy).get(top);
    if (code) throw Broken{{}, QString::fromLatin1(error_message(code))};
    return Decoder().report(top);
  } catch (const Broken& broken) {
    const QString text = broken.where.isEmpty() ? broken.what : broken.where + ": " + broken.what;
    throw Error::decode(QStringLiteral("The engine's answer could not be read (%1).").arg(text));
  }
}
