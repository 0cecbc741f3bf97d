#pragma once
// SharedTexts: one QString per distinct UTF-8 text while an answer is
// decoded, so repeated paths, ids and names share one copy. Open addressing
// over small slots, with the distinct texts' bytes kept together, because
// decoding looks up several texts per commit and most of them repeat.

#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Whether every byte of `bytes` is ASCII; eight at a time, as ids and paths
// are long and nearly always ASCII.
inline bool isAscii(std::string_view bytes) {
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    if (word & 0x8080808080808080u) return false;
  }
  for (; at < bytes.size(); ++at)
    if (static_cast<unsigned char>(bytes[at]) >= 0x80) return false;
  return true;
}

class SharedTexts {
 public:
  // `compose`: store the NFC form (for names that rankings compare).
  explicit SharedTexts(bool compose = false) : compose_(compose), slots_(1024) {}

  QString get(std::string_view bytes);
  // Adds `bytes` as get() does, but leaves its text to make(), so that
  // several threads can make the texts of many additions; get() makes one
  // it meets at once.
  void add(std::string_view bytes);
  // How many additions wait for their text.
  size_t unmade() const { return unmade_.size(); }
  // Makes the texts of the additions [from, to) of those waiting. Safe from
  // several threads on ranges apart while nobody calls get() or add().
  void make(size_t from, size_t to);
  // The stored text for `bytes`, or null; never adds. Every addition's
  // text must be made first. Safe from several threads while nobody calls
  // get(), add() or make().
  const QString* find(std::string_view bytes) const;

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t size = 0;
    uint32_t offset = 0;  // of the bytes in `bytes_`
    uint32_t text = 0;    // 1 + index into `texts_`; 0 marks a free slot
  };
  struct Span {
    uint32_t offset = 0;  // of the bytes in `bytes_`
    uint32_t size = 0;
  };
  void grow();
  // The slot holding `bytes`, or the free one where it goes; `hash` is theirs.
  Slot& slotOf(std::string_view bytes, uint32_t hash);
  // Stores `bytes` in the free `slot` with its text, or a null one to make.
  void store(Slot& slot, std::string_view bytes, uint32_t hash, QString text);
  // The text of `bytes`, composed when asked to.
  QString textOf(std::string_view bytes) const;
  // The bytes of the text at `at` in `texts_`.
  std::string_view spanned(size_t at) const {
    return std::string_view(bytes_.data() + spans_[at].offset, spans_[at].size);
  }

  bool compose_;
  std::vector<Slot> slots_;  // size is a power of two
  std::string bytes_;
  QList<QString> texts_;        // null while an addition waits for make()
  std::vector<Span> spans_;     // each text's bytes
  std::vector<uint32_t> unmade_;  // places in `texts_` for make()
};
