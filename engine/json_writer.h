#pragma once
// JsonWriter: compact JSON into one growing buffer, with the engine's one
// escaping rule: HTML-safe (<, >, & as \u003c, \u003e, \u0026), U+2028 and
// U+2029 escaped, and every byte that does not begin a valid UTF-8 sequence
// replaced by \ufffd. Keys and values are written in the order given.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void text(std::string_view value);
  void number(int64_t value);
  void boolean(bool value) { out_ += value ? "true" : "false"; }
  void null() { out_ += "null"; }

  // Object and array punctuation; `key` writes the separating comma itself.
  void open() { out_ += '{'; started_.push_back(false); }
  void close() { out_ += '}'; started_.pop_back(); }
  void openArray() { out_ += '['; started_.push_back(false); }
  void closeArray() { out_ += ']'; started_.pop_back(); }
  void key(std::string_view name);
  // Comma before an array element other than the first.
  void element();

 private:
  std::string& out_;
  std::vector<bool> started_;  // per open container: has it a member yet
};

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0 when the
// first byte does not begin one (overlong forms and surrogates included).
size_t utf8SequenceLength(std::string_view bytes);

// The value of one hexadecimal digit, or -1.
int hexValue(char c);

// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, uint32_t code);
