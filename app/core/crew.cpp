#include "core/crew.h"

#include "core/processors.h"
#include "core/thread_pools.h"
#include "core/warm_allocator.h"

#include <QThreadPool>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a worker waits for the next round before it sleeps: about what
// a caller spends between rounds, a little over a millisecond. It yields
// meanwhile, so a busy machine runs the caller first.
constexpr std::chrono::microseconds kAwake{3000};

// Waking a sleeping thread costs its waker about twenty microseconds here,
// so the caller wakes a few and each woken one wakes a few more.
constexpr int kWokenByCaller = 3;
constexpr int kWokenByEach = 3;

struct Round {
  Round(size_t pieces, std::function<void(size_t, size_t)> work)
      : count(pieces), piece(std::move(work)), left(pieces) {}
  const size_t count;
  const std::function<void(size_t, size_t)> piece;
  std::atomic<size_t> next{0};
  std::atomic<size_t> left;
};

void futexWait(std::atomic<uint32_t>& word, uint32_t seen) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

void futexWake(std::atomic<uint32_t>& word, int count) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

}  // namespace

struct Crew::Shared {
  // Takes the round's pieces until none is left; the last one done wakes the caller.
  void work(Round& round, size_t hand) {
    for (size_t at; (at = round.next.fetch_add(1)) < round.count;) {
      round.piece(at, hand);
      if (round.left.fetch_sub(1) == 1) {
        const std::lock_guard<std::mutex> held(lock);
        done.notify_all();
      }
    }
  }

  // A worker's part: every round until it is let go.
  void help(size_t hand) {
    unsigned seen = 0;
    while (true) {
      std::shared_ptr<Round> round;
      if (!await(seen, round)) return;
      work(*round, hand);
    }
  }

  // Waits for a round after `seen`, awake for a moment, then asleep; false once let go.
  bool await(unsigned& seen, std::shared_ptr<Round>& round) {
    const auto ready = [&] { return letGo.load() || posted.load() != seen; };
    const auto until = std::chrono::steady_clock::now() + kAwake;
    for (unsigned spin = 1; !ready(); ++spin) {
      if (spin % 64 == 0 && std::chrono::steady_clock::now() > until) {
        std::unique_lock<std::mutex> held(lock);
        woken.wait(held, ready);
        break;
      }
      std::this_thread::yield();
    }
    if (letGo.load()) return false;
    seen = posted.load();
    round = current.load();
    return true;
  }

  size_t helpers = 0;
  size_t joined = 0;                // workers that came, under the hands' lock
  std::atomic<unsigned> posted{0};  // rounds started
  std::atomic<bool> letGo{false};
  std::mutex lock;
  std::condition_variable woken;    // workers: a round or the end
  std::condition_variable done;     // the caller: a round's last piece
  std::atomic<std::shared_ptr<Round>> current;  // stored before `posted` counts it
};

namespace {

// The crews' own workers, one per processor but the caller's, sleeping on
// one word until a crew wants them. They are not the Compute pool's: a pool
// wakes its threads one call each, several times what a woken worker needs
// to wake others.
class Hands {
 public:
  static Hands& all() {
    static Hands made;
    return made;
  }

  // Up to `helpers` workers join `crew` as they wake.
  void call(const std::shared_ptr<Crew::Shared>& crew, size_t helpers) {
    if (threads_.empty() || helpers == 0) return;
    {
      const std::lock_guard<std::mutex> held(lock_);
      calls_.push_back(crew);
      callsWord_.fetch_add(1);
    }
    const int first = int(std::min<size_t>(helpers, kWokenByCaller));
    toWake_.fetch_add(int(std::min(helpers, threads_.size())) - first);
    futexWake(callsWord_, first);
  }

  // No more workers join `crew`.
  void close(const std::shared_ptr<Crew::Shared>& crew) {
    const std::lock_guard<std::mutex> held(lock_);
    calls_.erase(std::remove(calls_.begin(), calls_.end(), crew), calls_.end());
  }

 private:
  Hands() {
    const int count = std::max(0, processorCount() - 1);
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { serve(); });
  }
  ~Hands() {
    {
      const std::lock_guard<std::mutex> held(lock_);
      quit_ = true;
      callsWord_.fetch_add(1);
    }
    futexWake(callsWord_, int(threads_.size()));
    for (std::thread& thread : threads_) thread.join();
  }

  void serve() {
    warmAllocator();
    while (true) {
      const uint32_t seen = callsWord_.load();
      std::shared_ptr<Crew::Shared> crew;
      size_t hand = 0;
      {
        const std::lock_guard<std::mutex> held(lock_);
        if (quit_) return;
        if (!calls_.empty()) {
          crew = calls_.front();
          hand = ++crew->joined;
          if (crew->joined == crew->helpers) calls_.erase(calls_.begin());
        }
      }
      if (!crew) {
        futexWait(callsWord_, seen);
        continue;
      }
      wakeMore();
      crew->help(hand);
    }
  }

  // Passes the waking on, a few threads each.
  void wakeMore() {
    for (int left = toWake_.load(); left > 0;) {
      const int now = std::min(left, kWokenByEach);
      if (toWake_.compare_exchange_weak(left, left - now)) {
        futexWake(callsWord_, now);
        return;
      }
    }
  }

  std::mutex lock_;
  std::vector<std::shared_ptr<Crew::Shared>> calls_;  // crews still wanting workers, oldest first
  bool quit_ = false;
  std::atomic<uint32_t> callsWord_{0};  // changes with every call
  std::atomic<int> toWake_{0};           // threads still to be woken by the woken
  std::vector<std::thread> threads_;
};

}  // namespace

void Crew::prepare() {
  static std::once_flag asked;
  // Making the threads takes about a millisecond: not on the caller's.
  std::call_once(asked, [] { threadPool(Pool::Compute).start([] { Hands::all(); }); });
}

Crew::Crew(size_t helpers) : shared_(std::make_shared<Shared>()) {
  shared_->helpers = helpers;
  Hands::all().call(shared_, helpers);
}

Crew::~Crew() {
  finish();
  Hands::all().close(shared_);
  {
    const std::lock_guard<std::mutex> held(shared_->lock);
    shared_->letGo.store(true);
  }
  shared_->woken.notify_all();
}

size_t Crew::hands() const { return shared_->helpers + 1; }

void Crew::start(size_t count, std::function<void(size_t)> piece) {
  start(count, [piece = std::move(piece)](size_t at, size_t) { piece(at); });
}

void Crew::start(size_t count, std::function<void(size_t, size_t)> piece) {
  finish();
  {
    const std::lock_guard<std::mutex> held(shared_->lock);
    shared_->current.store(std::make_shared<Round>(count, std::move(piece)));
    shared_->posted.fetch_add(1);
  }
  shared_->woken.notify_all();
}

void Crew::finish() {
  const std::shared_ptr<Round> round = shared_->current.load();
  if (!round) return;
  shared_->work(*round, 0);
  std::unique_lock<std::mutex> held(shared_->lock);
  shared_->done.wait(held, [&] { return round->left.load() == 0; });
}
