// SHA-256 digests against known examples.

#include "digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Digest, MatchesTheKnownDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Two blocks: the padding no longer fits after the text.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // A cache key's shape: its NUL bytes are part of the text.
      {std::string("/r\0main\0false", 13),
       "f1e89fd99c23672ee6abc28bdf5c72dab22efd8af48b5587ee052aa5b4922d0c"},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size() << " bytes";
}

}  // namespace
