#include "overview.h"

#include "cache.h"
#include "continued_files.h"
#include "digest.h"
#include "failure.h"
#include "history.h"
#include "listed_ids.h"
#include "snapshot.h"
#include "stored_overview.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <future>
#include <limits>
#include <mutex>
#include <string_view>
#include <variant>

namespace {

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

struct LocalBranch {
  std::string shortName;  // as the answer lists it
  std::string fullName;   // "refs/heads/…"
  std::string type;       // of the object it names
  std::string id;
};

// The local branches in ref-name order, with what each one names.
std::vector<LocalBranch> localBranches(const Git& git) {
  const std::string listing = git.run(
      {"for-each-ref", "--format=%(refname:short)%00%(refname)%00%(objecttype)%00%(objectname)",
       "refs/heads"});
  std::vector<LocalBranch> branches;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string_view line = std::string_view(listing).substr(start, end - start);
    start = end + 1;
    std::string fields[4];
    for (std::string& field : fields) {
      const size_t nul = line.find('\0');
      field = line.substr(0, nul);
      line.remove_prefix(nul == std::string_view::npos ? line.size() : nul + 1);
    }
    if (!fields[0].empty()) branches.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return branches;
}

// The commit `revision` names, or "" when it names none.
std::string commitOf(const Git& git, const std::string& revision) {
  Git::Outcome outcome = git.capture({"rev-parse", "--verify", "--quiet", revision + "^{commit}"});
  if (outcome.status != 0) return "";
  while (!outcome.output.empty() && outcome.output.back() == '\n') outcome.output.pop_back();
  return outcome.output;
}

// The commit a local branch names, or "" when there is none. The branch must
// be an existing ref under refs/heads: revision syntax such as "main~3",
// "main:file" or an option never reaches rev-parse as a branch.
std::string branchCommit(const Git& git, const std::vector<LocalBranch>& branches,
                         const std::string& branch) {
  const std::string full = "refs/heads/" + branch;
  for (const LocalBranch& b : branches) {
    if (b.fullName != full) continue;
    if (b.type == "commit") return b.id;
    return commitOf(git, full);  // a tag under refs/heads still names its commit
  }
  return "";
}

// The first-parent line of the tip as the saved line plus the commits after
// it, given `lines` ("rev-list --first-parent --reverse --parents" of the
// saved tip's range), when the new line runs through the saved tip; nothing
// otherwise (a merge can make the first-parent line bypass it).
std::optional<EncodedPieces> continuedTimeline(const StoredOverview& saved,
                                               const std::string& lines) {
  const std::string_view savedLine = saved.Timeline;
  if (lines.empty() || savedLine.size() < saved.Tip.size() + 2 ||
      savedLine.substr(savedLine.size() - saved.Tip.size() - 1, saved.Tip.size()) != saved.Tip)
    return {};
  std::vector<std::string> ids;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::vector<std::string> fields = words(std::string_view(lines).substr(start, end - start));
    if (fields.empty()) return {};
    // The oldest new commit must stand on the saved tip.
    if (ids.empty() && (fields.size() < 2 || fields[1] != saved.Tip)) return {};
    ids.push_back(fields[0]);
    start = end + 1;
  }
  return EncodedPieces{EncodedPiece(std::in_place_type<std::string_view>, saved.Timeline),
                       EncodedPiece(encodeElements(ids))};
}

// The new commits since a stored tip, encoded, and the first-parent line
// from it ("rev-list --first-parent --reverse --parents").
struct Since {
  std::string commits;
  std::string line;
};

// Whether a stored entry of `savedTip` continues into `tip`, and what the
// answer then takes from git: the files changed between them, the new commits
// and the first-parent line since. All asked at once, before they are known to
// be needed, and read only if they are.
struct Continuation {
  Continuation(const Git& git, const std::string& savedTip, const std::string& tip)
      : savedTip(savedTip),
        // Saved author texts stay right only while the mailmap is unchanged.
        sameMailmap(std::async(std::launch::async,
                               [&git, savedTip, tip] {
                                 return git.succeeds({"diff", "--quiet", "--no-ext-diff",
                                                      "--no-textconv", savedTip, tip, "--",
                                                      ".mailmap"});
                               })),
        ancestor(std::async(std::launch::async,
                            [&git, savedTip, tip] {
                              return git.succeeds({"merge-base", "--is-ancestor", savedTip, tip});
                            })),
        files(git, savedTip, tip,
              [ancestor = ancestor, sameMailmap = sameMailmap] {
                return both(ancestor, sameMailmap);
              }),
        since(std::async(std::launch::async,
                         [&git, range = savedTip + ".." + tip, ancestor = ancestor,
                          sameMailmap = sameMailmap]() -> std::optional<Since> {
                           // Their output does not depend on the ancestry: it
                           // waits in the pipes until it is read. (For a tip
                           // that is no descendant the range can be a whole
                           // history, never read then: going, they stop git.)
                           StartedHistory commits(git, {range});
                           Git::Started line(git, {"rev-list", "--first-parent", "--reverse",
                                                   "--parents", range});
                           if (!both(ancestor, sameMailmap)) return {};
                           Since out;
                           out.commits = encodeElements(commits.commits());
                           out.line = line.text();
                           return out;
                         })) {}
  bool holds() const { return both(ancestor, sameMailmap); }
  // The mailmap counts only after the ancestry. Each thread asks its own copies.
  static bool both(const std::shared_future<bool>& ancestor,
                   const std::shared_future<bool>& sameMailmap) {
    return ancestor.get() && sameMailmap.get();
  }

  const std::string savedTip;
  std::shared_future<bool> sameMailmap, ancestor;
  FileChanges files;
  std::future<std::optional<Since>> since;  // nothing unless it holds
};

// Enough of a stored entry's start to hold its header line's tip.
constexpr size_t kFront = 16384;

// The branch an answer names, given the one asked for and the current one.
std::string shownBranch(const std::string& asked, const std::string& current) {
  const std::string& name = asked.empty() ? current : asked;
  return name.empty() ? "Detached HEAD" : name;
}

std::string entryKey(const Git& git, const std::string& branch, bool shallow) {
  return sha256Hex(git.repo() + '\0' + branch + '\0' + (shallow ? "true" : "false"));
}

// A stored entry as it was compressed, and the tip its first bytes name.
struct Lookup {
  std::optional<std::string> value;
  std::string front;
};

// Stores the answer in `request.parts` as the entry under `key`, with the
// line counts measured for it. `pieces`, when valid, gives the compressed
// pieces of the stored entry in `request.held` (`packed`, released once they
// are used): those that lie within parts taken from it are stored again as
// they are.
void store(const Request& request, const std::string& key, std::string_view header,
           std::future<std::vector<PackedPiece>>& pieces,
           std::shared_ptr<const std::string>& packed,
           const std::vector<std::pair<std::string, int64_t>>& counted) {
  std::vector<std::string_view> parts{header};
  for (const EncodedPiece& part : *request.parts) parts.push_back(pieceView(part));
  std::vector<std::pair<size_t, PackedPiece>> known;
  if (pieces.valid()) {
    const std::vector<PackedPiece> stored = pieces.get();
    size_t at = 0;
    for (const std::string_view part : parts) {
      if (request.held->holds(part)) {
        const size_t begin = size_t(part.data() - request.held->data());
        for (const PackedPiece& piece : stored)
          if (piece.plainAt >= begin && piece.plainAt + piece.size <= begin + part.size())
            known.emplace_back(at + piece.plainAt - begin, piece);
      }
      at += part.size();
    }
  }
  const std::optional<std::string> value = packEntry(parts, known);
  // The stored entry's compressed bytes are not needed for the writing.
  known.clear();
  packed.reset();
  LineCounts lines;
  for (const auto& [id, count] : counted) lines.emplace(id, count);
  storeEntry(key, value, lines);
}

void branchOverview(Request& request, bool reuse) {
  // Buffers of a long history are large: mapped one by one, each goes back
  // to the system when freed instead of keeping the heap at its peak.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  const Git& git = request.git;
  Result& result = request.result;
  const std::string branch = request.arg(2);
  // These runs are independent of each other: each waits only for git.
  const auto async = [](auto work) { return std::async(std::launch::async, work); };
  const std::shared_future<std::string> current =
      async([&] { return branch.empty() ? git.run({"branch", "--show-current"}) : ""; }).share();
  const std::shared_future<std::string> shallow =
      async([&] { return git.run({"rev-parse", "--is-shallow-repository"}); }).share();
  auto head = async([&] { return branch.empty() ? commitOf(git, "HEAD") : ""; });
  // The stored entry is read as soon as its key is known, while the other
  // refs still answer. A failure of the questions it needs is reported
  // below, in its turn.
  auto lookup = async([&git, &branch, reuse, current, shallow] {
    prepareCache();
    Lookup found;
    if (!reuse) return found;
    std::string key;
    try {
      if (shallow.get() == "true") return found;  // a shallow clone is always read whole
      key = entryKey(git, shownBranch(branch, current.get()), false);
    } catch (...) {
      return found;
    }
    found.value = storedValue(key);
    if (found.value) found.front = storedTip(gunzipFront(*found.value, kFront));
    return found;
  });
  const std::vector<LocalBranch> branches = localBranches(git);
  for (const LocalBranch& b : branches) result.Branches.push_back(b.shortName);
  result.Branch = shownBranch(branch, current.get());
  result.Shallow = shallow.get() == "true";

  result.Tip = branch.empty() ? head.get() : branchCommit(git, branches, branch);
  if (result.Tip.empty()) {
    if (branch.empty() && result.Branches.empty()) return;  // no commit yet
    throw Failure("Branch unavailable");
  }
  const std::string& tip = result.Tip;
  const std::string key = entryKey(git, result.Branch, result.Shallow);
  const std::string header = encode(result);

  std::string revision = tip;
  std::string packed;  // the stored entry as it was compressed
  std::optional<Bytes> entry;
  std::optional<StoredOverview> saved;  // views into `entry`
  // Asked while the stored entry inflates, from the tip its first bytes name.
  std::optional<Continuation> ahead;
  // The tip's files do not depend on its history: they are measured while it
  // is read. Declared after what it reads, so that a failure elsewhere waits
  // for its thread before that goes away.
  std::future<ContinuedFiles> files;
  if (Lookup found = lookup.get(); found.value) {
    packed = std::move(*found.value);
    if (found.front != tip && isObjectId(found.front)) ahead.emplace(git, found.front, tip);
    entry = gunzip(packed, kCacheEntryLimit);
  }
  if (entry) {
    const auto borrowed = [](std::string_view elements) {
      return EncodedPieces{EncodedPiece(std::in_place_type<std::string_view>, elements)};
    };
    const std::string_view whole = entry->view();
    const size_t newline = whole.find('\n');
    if (newline != std::string_view::npos && whole.substr(0, newline) == header &&
        newline + 1 < whole.size()) {
      entry->dropFront(newline + 1);
      request.parts = borrowed(entry->view());
      request.held = std::move(entry);
      return;
    }
    const std::string_view body =
        newline == std::string_view::npos ? whole : whole.substr(newline + 1);
    saved = readStoredOverview(body);
    if (saved && saved->Tip == tip) {
      // Same commits, files and timeline; only the header fields may differ.
      request.parts = encodeParts(result, {borrowed(saved->Timeline), borrowed(saved->Commits),
                                           borrowed(saved->Files)});
      request.held = std::move(entry);
      return;
    }
    const auto continues = [&] {
      if (!saved || saved->Commits.empty() || !isObjectId(saved->Tip)) return false;
      if (!ahead || ahead->savedTip != saved->Tip) ahead.emplace(git, saved->Tip, tip);
      return ahead->holds();
    };
    if (continues()) {
      revision = saved->Tip + ".." + tip;
    } else {
      saved.reset();
      entry.reset();
    }
  }
  // The stored entry's compressed pieces are listed (and their checksums
  // taken) while git answers.
  std::future<std::vector<PackedPiece>> pieces;
  std::shared_ptr<const std::string> value;
  if (saved) {
    value = std::make_shared<const std::string>(std::move(packed));
    pieces = std::async(std::launch::async,
                        [value, plain = entry->view()] { return packedPieces(*value, plain); });
  }
  std::string().swap(packed);

  request.settle();
  progress("Reading commit history\u2026");
  // For a whole read the reachable commits and the first-parent line are
  // listed meanwhile too: batches are read as their ids arrive, as soon as
  // the line is known to be long.
  files = std::async(std::launch::async, [&] {
    // A tip that moved forward changes only a few of the stored files.
    if (saved)
      if (auto continued = ahead->files.apply(saved->Files)) return std::move(*continued);
    return ContinuedFiles{{encodeElements(snapshot(git, tip))}, {}};
  });
  const bool whole = revision == tip && !result.Shallow;
  std::optional<ListedIds> reachable;
  std::optional<ListedIds> firstParents;  // newest first
  std::optional<EncodedPieces> timeline;
  if (whole) {
    reachable.emplace(git, std::vector<std::string>{"rev-list", tip, "--"});
    firstParents.emplace(git, std::vector<std::string>{"rev-list", "--first-parent", tip});
  }
  // Commits are kept encoded as they are read: the records of a long
  // history would take several times the memory of their text.
  EncodedPieces commits;
  std::optional<Since> since;
  // A long history is known to be long once its first kParallelCommits ids are in.
  if (whole && !reachable->ids(kParallelCommits - 1, 1).empty()) {
    // One piece per batch, each grown by its own worker as its runs arrive;
    // growing a deque at its end leaves the other pieces where they are.
    std::mutex piecesLock;
    std::deque<std::string> pieces;
    readBatches(git, *reachable, [&](size_t batch, size_t, std::vector<Commit>&& read) {
      std::string elements = encodeElements(read);
      std::string* piece;
      {
        const std::lock_guard guard(piecesLock);
        if (pieces.size() <= batch) pieces.resize(batch + 1);
        piece = &pieces[batch];
      }
      if (piece->empty()) {
        *piece = std::move(elements);
      } else {
        *piece += ',';
        *piece += elements;
      }
    });
    for (std::string& piece : pieces) commits.emplace_back(std::move(piece));
  } else {
    reachable.reset();  // not needed after all: stop listing
    if (saved) {
      since = ahead->since.get();
      commits.emplace_back(std::move(since->commits));
    } else {
      commits.emplace_back(encodeElements(history(git, "", {revision})));
    }
  }
  reachable.reset();
  if (firstParents) {
    result.Timeline = firstParents->ids(0, std::numeric_limits<size_t>::max());
    std::reverse(result.Timeline.begin(), result.Timeline.end());  // oldest first
    firstParents.reset();
  }
  if (since) timeline = continuedTimeline(*saved, since->line);
  if (!whole && !timeline)
    result.Timeline = words(git.run({"rev-list", "--first-parent", "--reverse", tip}));
  // The line is a part of its own, so that a later forward read, which keeps
  // it and adds to its end, can store its compressed pieces again as they are.
  if (!timeline) timeline = EncodedPieces{encodeElements(result.Timeline)};
  if (saved)  // the older commits follow the new ones
    commits.emplace_back(std::in_place_type<std::string_view>, saved->Commits);

  progress("Measuring tracked files\u2026");
  ContinuedFiles tracked = files.get();

  // The answer stays in parts: what is taken from the stored entry is written
  // and stored again from where it lies, never copied into one string.
  request.parts =
      encodeParts(result, {std::move(timeline), std::move(commits), std::move(tracked.pieces)});
  request.held = std::move(entry);
  // Stored while it is written: both only read it. Storing only saves time,
  // so the answer, already on its way, stands even if storing fails.
  request.storing = std::async(std::launch::async, [&request, key, header = header + '\n',
                                                     value = std::move(value),
                                                     pieces = std::move(pieces),
                                                     counted = std::move(tracked.counted)]() mutable {
    try {
      store(request, key, header, pieces, value, counted);
    } catch (...) {
    }
  });
}

}  // namespace

void overviewCommand(Request& request) { branchOverview(request, true); }
void indexCommand(Request& request) { branchOverview(request, false); }
