#include "core/crew.h"

#include "core/thread_pools.h"

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How long a worker waits for the next round before it sleeps: about what
// a caller spends between rounds, a little over a millisecond. It yields
// meanwhile, so a busy machine runs the caller first.
constexpr std::chrono::microseconds kAwake{3000};

struct Round {
  Round(size_t pieces, std::function<void(size_t)> work) : count(pieces), piece(std::move(work)), left(pieces) {}
  const size_t count;
  const std::function<void(size_t)> piece;
  std::atomic<size_t> next{0};
  std::atomic<size_t> left;
};

}  // namespace

struct Crew::Shared {
  // Takes the round's pieces until none is left; the last one done wakes the caller.
  void work(Round& round) {
    for (size_t at; (at = round.next.fetch_add(1)) < round.count;) {
      round.piece(at);
      if (round.left.fetch_sub(1) == 1) {
        const std::lock_guard<std::mutex> held(lock);
        done.notify_all();
      }
    }
  }

  // A worker's part: every round until it is let go.
  void help() {
    unsigned seen = 0;
    while (true) {
      std::shared_ptr<Round> round;
      if (!await(seen, round)) return;
      work(*round);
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

  std::atomic<unsigned> posted{0};  // rounds started
  std::atomic<bool> letGo{false};
  std::mutex lock;
  std::condition_variable woken;    // workers: a round or the end
  std::condition_variable done;     // the caller: a round's last piece
  std::atomic<std::shared_ptr<Round>> current;  // stored before `posted` counts it
};

Crew::Crew(size_t helpers) : shared_(std::make_shared<Shared>()) {
  if (helpers == 0) return;
  // Workers asked for all at once wake side by side; a chain of workers
  // each asking for the next woke them one after another, far later.
  for (size_t more = 0; more < helpers; ++more)
    threadPool(Pool::Compute).start([shared = shared_] { shared->help(); });
}

Crew::~Crew() {
  finish();
  {
    const std::lock_guard<std::mutex> held(shared_->lock);
    shared_->letGo.store(true);
  }
  shared_->woken.notify_all();
}

void Crew::start(size_t count, std::function<void(size_t)> piece) {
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
  shared_->work(*round);
  std::unique_lock<std::mutex> held(shared_->lock);
  shared_->done.wait(held, [&] { return round->left.load() == 0; });
}
