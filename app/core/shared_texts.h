#pragma once
// SharedTexts: one QString per distinct UTF-8 text while an answer is
// decoded, so repeated paths, ids and names share one copy. Open addressing
// over small slots, with the distinct texts' bytes kept together, because
// decoding looks up several texts per commit and most of them repeat.

#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether every byte of `bytes` is ASCII.
inline bool isAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

class SharedTexts {
 public:
  // `compose`: store the NFC form (for names that rankings compare).
  explicit SharedTexts(bool compose = false) : compose_(compose), slots_(1024) {}

  QString get(std::string_view bytes);
  // The stored text for `bytes`, or null; never adds. Safe from several
  // threads while nobody calls get().
  const QString* find(std::string_view bytes) const;

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t size = 0;
    uint32_t offset = 0;  // of the bytes in `bytes_`
    uint32_t text = 0;    // 1 + index into `texts_`; 0 marks a free slot
  };
  void grow();

  bool compose_;
  std::vector<Slot> slots_;  // size is a power of two
  std::string bytes_;
  QList<QString> texts_;
};
