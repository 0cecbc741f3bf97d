#pragma once
// Failure: the one error type of the engine. Every command raises it with the
// exact message the user sees; main() writes it to standard error and exits 1.

#include <stdexcept>
#include <string>

struct Failure : std::runtime_error {
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};
