#pragma once
// Outcome: the value of a piece of work or the Error it ended with, so a
// result can travel from a pool thread back to the main thread.

#include "core/error.h"

#include <utility>
#include <variant>

template <class T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// Runs `work`, catching the Error it throws.
template <class Work>
auto attempt(Work&& work) -> Outcome<decltype(work())> {
  try {
    return work();
  } catch (const Error& error) {
    return error;
  }
}
