#pragma once
// Crew: Compute workers that help one caller through a few rounds of work,
// each round cut into numbered pieces. Waking a sleeping worker costs
// about a tenth of a millisecond, so the workers are asked for when the
// crew is made, wake while the caller still prepares, and wait a moment
// between rounds, yielding, before they sleep. Each piece goes to whoever
// comes first; the caller joins in when it finishes a round, so it never
// waits for a worker that has not started: a busy pool only means the
// caller does more.

#include <cstddef>
#include <functional>
#include <memory>

class Crew {
 public:
  // Up to `helpers` workers join in.
  explicit Crew(size_t helpers);
  // Finishes the open round, then lets the waiting workers go.
  ~Crew();
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Hands out piece(0) .. piece(count - 1) to the workers at once; `piece`
  // must not throw and must stay valid until finish().
  void start(size_t count, std::function<void(size_t)> piece);
  // Does the round's pieces nobody took, then waits until all are done.
  void finish();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};
