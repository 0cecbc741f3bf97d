#pragma once
// Error: the one failure the application core raises. An engine failure has
// domain "Tessary", code 1 and the engine's standard error as description; a
// launch failure carries the process facility's own text; a decoding failure
// says where the answer broke. Cancellation is its own kind and is never shown.

#include <QString>

struct Error {
  enum class Kind { Cancelled, Launch, Engine, Decode, Movie };

  Kind kind = Kind::Engine;
  QString domain;
  int code = 0;
  QString description;

  bool cancelled() const { return kind == Kind::Cancelled; }

  static Error cancellation() { return {Kind::Cancelled, QStringLiteral("Cancelled"), 0, {}}; }
  static Error engine(const QString& text) { return {Kind::Engine, QStringLiteral("Tessary"), 1, text}; }
  static Error launch(int code, const QString& text) {
    return {Kind::Launch, QStringLiteral("Launch"), code, text};
  }
  static Error decode(const QString& text) { return {Kind::Decode, QStringLiteral("Decode"), 0, text}; }
  // The movie export's own failures, and the writer library's texts.
  static Error movie(const QString& text) { return {Kind::Movie, QStringLiteral("MovieError"), 0, text}; }
};
