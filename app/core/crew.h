#pragma once
// Crew: workers that help one caller through a few rounds of work, each
// round cut into numbered pieces. The workers are the crews' own threads,
// one per processor but the caller's, made once. Waking a sleeping thread
// costs its waker about twenty microseconds and the woken a tenth of a
// millisecond, so the crew wakes a few workers when it is made, each of
// them wakes a few more, all while the caller still prepares, and they wait
// a moment between rounds, yielding, before they sleep. Each piece goes to
// whoever comes first; the caller joins in when it finishes a round, so it
// never waits for a worker that has not started: workers busy with other
// crews only mean the caller does more.

#include <cstddef>
#include <functional>
#include <memory>

class Crew {
 public:
  // Up to `helpers` workers join in.
  explicit Crew(size_t helpers);
  // Makes the workers ahead of the first crew, off the calling thread.
  static void prepare();
  // Finishes the open round, then lets the waiting workers go.
  ~Crew();
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Hands out piece(0) .. piece(count - 1) to the workers at once; `piece`
  // must not throw and must stay valid until finish().
  void start(size_t count, std::function<void(size_t)> piece);
  // The same, where piece(at, hand) also says who runs it: the caller is
  // hand 0, each worker one of 1 .. hands() - 1, the same in every round.
  void start(size_t count, std::function<void(size_t, size_t)> piece);
  size_t hands() const;
  // Does the round's pieces nobody took, then waits until all are done.
  void finish();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};
