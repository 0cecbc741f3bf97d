#include "digest.h"

#include "failure.h"

// The one-shot digest calls pull OpenSSL's whole provider framework into the
// program, and its relocations cost every run, whatever the command, more
// page faults than the rest of the engine; the plain SHA-256 functions pull
// in SHA-256 only.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_CTX context;
  if (SHA256_Init(&context) != 1 || SHA256_Update(&context, bytes.data(), bytes.size()) != 1 ||
      SHA256_Final(digest, &context) != 1)
    throw Failure("SHA-256 unavailable");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * sizeof digest);
  for (const unsigned char byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}
