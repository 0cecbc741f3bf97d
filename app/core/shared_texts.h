#pragma once
// SharedTexts: one QString per distinct UTF-8 text while an answer is
// decoded, so repeated paths, ids and names share one copy. The viewed bytes
// must outlive the table (they are the parser's own buffer). Open addressing,
// because decoding looks up several texts per commit.

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

class SharedTexts {
 public:
  // `compose`: store the NFC form (for names that rankings compare).
  explicit SharedTexts(bool compose = false) : compose_(compose), slots_(1024) {}

  QString get(std::string_view bytes);

 private:
  struct Slot {
    const char* data = nullptr;
    uint32_t size = 0;
    uint32_t hash = 0;
    QString text;
  };
  void grow();

  bool compose_;
  std::vector<Slot> slots_;  // size is a power of two
  size_t used_ = 0;
};
