#include "snapshot.h"

#include "cache.h"
#include "cat_file.h"
#include "fields.h"
#include "text_queries.h"

#include "failure.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace {

// Listed entries are looked up in the cache and passed on for counting this
// many at a time.
constexpr size_t kChunk = 1024;
// Files of a listing looked up first, to learn how much the cache knows.
constexpr size_t kFirstChunk = 128;
// Files passed on for counting at a time once the cache is known to be cold,
// and how many such groups go by for each one that is looked up after all.
constexpr size_t kColdGroup = 128;
constexpr size_t kColdProbe = 8;

}  // namespace

// The line counts of blobs, read on a thread of its own through one
// "cat-file --batch" that starts with the first blob asked for (or when
// started) and is fed while more are being listed.
class BlobCounter {
 public:
  struct Asked {
    std::string id;
    int64_t size;
    size_t file;  // position in the listing
  };
  struct Counted {
    size_t file;
    int64_t lines;  // -1 when git did not hand over the blob as asked
    bool kept;      // a count worth remembering
  };

  // Saving, it stores the counts as they are read; keep() stores the last.
  explicit BlobCounter(const Git& git, bool saving = false) : git_(git) {
    if (saving) saver_.emplace();
  }
  BlobCounter(const BlobCounter&) = delete;
  BlobCounter& operator=(const BlobCounter&) = delete;
  ~BlobCounter() { close(); }

  // Starts git now, before anything is asked.
  void start() {
    const std::lock_guard guard(lock_);
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }

  // `last` when nothing more will be asked: git then ends as soon as it has
  // answered.
  void ask(std::vector<Asked>&& more, bool last = false) {
    const std::lock_guard guard(lock_);
    lastAsked_ = lastAsked_ || last;
    if (!more.empty()) {
      for (Asked& asked : more) queue_.push_back(std::move(asked));
      if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
  }

  // Every count, once all are read; throws what ended the reading. Saving,
  // the counts are stored once keep() is called.
  std::vector<Counted> finish() {
    close();
    // Asked after it was told it had the last: never read.
    if (failure_.empty() && counted_.size() != queue_.size())
      failure_ = "Unexpected end of object batch";
    if (!failure_.empty()) throw Failure(failure_);
    return std::move(counted_);
  }
  void keep() {
    if (saver_) saver_->keep();
  }

 private:
  void close() {
    {
      const std::lock_guard guard(lock_);
      closed_ = true;
      changed_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
  }

  void run() {
    try {
      Git::Stream stream(git_, {"cat-file", "--batch"}, Child::Fed{});
      BatchObject object;
      size_t next = 0;
      while (true) {
        std::vector<Asked> batch;
        bool last = false;
        {
          std::unique_lock guard(lock_);
          changed_.wait(guard, [&] { return queue_.size() > next || closed_ || lastAsked_; });
          if (queue_.size() == next) break;
          batch.assign(queue_.begin() + ptrdiff_t(next), queue_.end());
          next = queue_.size();
          last = closed_ || lastAsked_;
        }
        std::string input;
        for (const Asked& asked : batch) input += asked.id + '\n';
        stream.child().feed(input);
        // Nothing more will be asked: git ends as soon as it has answered.
        if (last) stream.child().endInput();
        for (const Asked& asked : batch) {
          if (!readObject(stream.reader(), object)) {
            stream.finish();
            throw Failure("Unexpected end of object batch");
          }
          // A reply that is not the blob asked for (missing, replaced, changed
          // size) is not countable this run and is never remembered.
          if (object.id != asked.id || object.type != "blob" || object.size != asked.size)
            counted_.push_back({asked.file, -1, false});
          else
            counted_.push_back({asked.file, countLines(object.content), true});
        }
        // Stored while the listing goes on.
        if (saver_) {
          LineCounts counts;
          const size_t first = counted_.size() - batch.size();
          for (size_t j = 0; j < batch.size(); ++j)
            if (const Counted& c = counted_[first + j]; c.kept) counts.emplace(batch[j].id, c.lines);
          saver_->add(counts);
        }
      }
      stream.finish();
    } catch (const std::exception& error) {
      failure_ = error.what();
    }
  }

  const Git& git_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Asked> queue_;
  bool closed_ = false;
  bool lastAsked_ = false;
  // Written by the worker only, read after it has joined.
  std::vector<Counted> counted_;
  std::optional<LineSaver> saver_;
  std::string failure_;
  std::thread worker_;
};

namespace {

// The blobs asked of the counter: the first file of each id, and the later
// files of the same ids, which take its count.
struct Pending {
  std::unordered_map<std::string, size_t, IdHash> first;
  std::vector<std::pair<size_t, size_t>> copies;  // (later file, first file)
};

// Lines of listed files from `known`, or asked of the counter for the first
// file of each blob id not known yet (`last` when no more will be asked).
// Returns how many it asked.
size_t ask(std::vector<File>& files, size_t from, const LineCounts& known, BlobCounter& counter,
           Pending& pending, bool last = false) {
  std::vector<BlobCounter::Asked> asked;
  for (size_t i = from; i < files.size(); ++i) {
    File& file = files[i];
    if (file.Lines < 0) continue;
    if (const auto first = pending.first.find(file.ID); first != pending.first.end())
      pending.copies.emplace_back(i, first->second);
    else if (const auto hit = known.find(file.ID); hit != known.end())
      file.Lines = hit->second;
    else {
      pending.first.emplace(file.ID, i);
      asked.push_back({file.ID, file.Size, i});
    }
  }
  const size_t count = asked.size();
  counter.ask(std::move(asked), last);
  return count;
}

// The same with the counts the cache knows (unless not `cached`).
size_t lookUp(std::vector<File>& files, size_t from, BlobCounter& counter, Pending& pending,
              bool cached = true) {
  // The counts' keys are views of this chunk's ids.
  const std::vector<File> chunk =
      cached ? std::vector<File>(files.begin() + ptrdiff_t(from), files.end()) : std::vector<File>();
  return ask(files, from, cached ? knownLines(chunk) : LineCounts(), counter, pending);
}

// The counts read, given to their files and to the later files of the same
// blob; `kept`, when given, receives those worth remembering (views of the
// files' ids).
void settleCounts(std::vector<File>& files, BlobCounter& counter, const Pending& pending,
                  LineCounts* kept = nullptr) {
  for (const BlobCounter::Counted& c : counter.finish()) {
    files[c.file].Lines = c.lines;
    if (kept && c.kept) kept->emplace(files[c.file].ID, c.lines);
  }
  for (const auto& [later, first] : pending.copies) files[later].Lines = files[first].Lines;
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
  std::function<void()> rest;
  std::vector<File> files = snapshot(git, revision, rest);
  rest();
  return files;
}

std::vector<File> snapshot(const Git& git, const std::string& revision,
                           std::function<void()>& rest) {
  // "<mode> <type> <id> <size>\t<path>" items, NUL-separated, measured while
  // more are listed.
  // Both outlive the listing in `rest`.
  auto counterHeld = std::make_shared<BlobCounter>(git, true);
  BlobCounter& counter = *counterHeld;
  counter.start();  // ready when the first files are asked
  auto pendingHeld = std::make_shared<Pending>();
  Pending& pending = *pendingHeld;
  std::vector<File> files;
  size_t looked = 0;
  enum { First, Chunked, Warm, Cold } cache = First;
  size_t coldGroups = 0;
  {
    Git::Stream listing(git, {"ls-tree", "-rlz", revision}, "", ErrorMode::Collect);
    std::string item;
    for (bool more = true; more;) {
      item.clear();
      more = listing.reader().until('\0', item);
      const size_t tab = item.find('\t');
      if (tab == std::string::npos) continue;
      // Mode, type, id and size; a long listing has no more.
      std::string_view parts[4];
      const size_t count = fields(std::string_view(item).substr(0, tab), parts, 4);
      files.push_back(treeEntry(count > 0 ? parts[0] : "", count > 2 ? parts[2] : "",
                                count > 3 ? parseCount(parts[3]) : 0,
                                std::string_view(item).substr(tab + 1)));
      // Once the cache knows nearly all of the first chunk, the rest is
      // looked up at once: one question about many ids costs less than
      // several, and there is little counting to overlap. When it knows
      // nearly none, the counting keeps close behind the listing: files go
      // to it at once, and only one group in kColdProbe is looked up, in
      // case the later files are known after all. The first question is
      // asked early, to know which it is soon.
      const size_t chunk = cache == First ? kFirstChunk : cache == Cold ? kColdGroup : kChunk;
      if (cache != Warm && files.size() - looked == chunk) {
        const bool cached = cache != Cold || ++coldGroups % kColdProbe == 0;
        const size_t asked = lookUp(files, looked, counter, pending, cached);
        if (cache == First || cache == Chunked)
          cache = asked * 10 <= chunk                         ? Warm
                  : cache == First && asked * 10 > chunk * 9 ? Cold
                                                              : Chunked;
        else if (cached && asked * 2 < chunk)
          cache = Chunked;
        looked = files.size();
      }
    }
    listing.finish();
  }
  if (files.size() > looked) lookUp(files, looked, counter, pending, cache != Cold);

  settleCounts(files, counter, pending);  // saved as they were read
  rest = [counter = std::move(counterHeld), pending = std::move(pendingHeld)]() mutable {
    // Releasing the many small records takes about as long as the storing.
    auto released = std::async(std::launch::async, [pending = std::move(pending)]() mutable {
      pending.reset();
    });
    counter->keep();
    counter.reset();
    released.get();
  };
  return files;
}

LineCounter::LineCounter(const Git& git) : counter_(std::make_unique<BlobCounter>(git)) {
  counter_->start();
}

void LineCounter::readNothing() { counter_->ask({}, true); }

LineCounter::~LineCounter() = default;

LineCounts LineCounter::measure(std::vector<File>& files, const LineCounts& known) {
  Pending pending;
  ask(files, 0, known, *counter_, pending, true);
  LineCounts kept;
  settleCounts(files, *counter_, pending, &kept);
  return kept;
}

void treeCommand(Request& request) {
  std::function<void()> rest;
  request.result.Files = snapshot(request.git, request.object(2), rest);
  request.storing = std::async(std::launch::async, std::move(rest));
}
