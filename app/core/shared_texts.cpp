/*
 * Interns byte strings in a hash table whose slots point into one byte buffer and one list of
 * texts. A lookup hashes the bytes, then probes slot by slot until it meets equal bytes or a free
 * slot. Texts are either made at once or left null and made later from their stored bytes.
 */
#include "core/shared_texts.h"

#include <cstring>

namespace {

uint64_t hashOf(std::string_view bytes) {
  // The length seeds the hash because the tail is padded with zeros: "a" and "a" followed by a
  // zero byte would otherwise hash alike.
  uint64_t h = bytes.size() * 0x9e3779b97f4a7c15u;
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    h = (h ^ word) * 0xbf58476d1ce4e5b9u;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  h = (h ^ tail) * 0x94d049bb133111ebu;
  return h ^ (h >> 32);
}

}  // namespace

SharedTexts::Slot& SharedTexts::slotOf(std::string_view bytes, uint32_t hash) {
  const size_t mask = slots_.size() - 1;
  // The probe ends because store() keeps at least half of the slots free.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.text == 0) return slot;
    if (slot.hash == hash && slot.size == bytes.size() &&
        std::memcmp(bytes_.data() + slot.offset, bytes.data(), bytes.size()) == 0)
      return slot;
  }
}

QString SharedTexts::textOf(std::string_view bytes) const {
  QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  // ASCII text is already in NFC, so the costly normalization is skipped for it.
  if (compose_ && !isAscii(bytes)) text = text.normalized(QString::NormalizationForm_C);
  return text;
}

void SharedTexts::store(Slot& slot, std::string_view bytes, uint32_t hash, QString text) {
  slot = Slot{hash, uint32_t(bytes.size()), uint32_t(bytes_.size()), uint32_t(texts_.size() + 1)};
  spans_.push_back(Span{slot.offset, slot.size});
  bytes_.append(bytes);
  texts_.append(std::move(text));
  // Growing replaces the slots, so the caller's `slot` reference must not be used after this. With
  // 1024 slots, the 513th text doubles them.
  if (size_t(texts_.size()) * 2 > slots_.size()) grow();
}

QString SharedTexts::get(std::string_view bytes) {
  if (bytes.empty()) return {};
  const uint32_t hash = uint32_t(hashOf(bytes));
  Slot& slot = slotOf(bytes, hash);
  if (slot.text == 0) {
    store(slot, bytes, hash, textOf(bytes));
    return texts_.last();
  }
  QString& text = texts_[slot.text - 1];
  // Null means add() left this text waiting; once made here, make() skips it.
  if (text.isNull()) text = textOf(spanned(slot.text - 1));
  return text;
}

void SharedTexts::add(std::string_view bytes) {
  if (bytes.empty()) return;
  const uint32_t hash = uint32_t(hashOf(bytes));
  Slot& slot = slotOf(bytes, hash);
  if (slot.text != 0) return;
  // Noted before store() appends, so the current size is the new text's index.
  unmade_.push_back(uint32_t(texts_.size()));
  store(slot, bytes, hash, QString());
}

void SharedTexts::make(size_t from, size_t to) {
  QString* texts = texts_.data();
  for (size_t at = from; at < to; ++at) {
    QString& text = texts[unmade_[at]];
    if (text.isNull()) text = textOf(spanned(unmade_[at]));
  }
}

const QString* SharedTexts::find(std::string_view bytes) const {
  if (bytes.empty()) return nullptr;
  const uint32_t hash = uint32_t(hashOf(bytes));
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.text == 0) return nullptr;
    if (slot.hash == hash && slot.size == bytes.size() &&
        std::memcmp(bytes_.data() + slot.offset, bytes.data(), bytes.size()) == 0)
      return &texts_[slot.text - 1];
  }
}

void SharedTexts::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.text == 0) continue;
    // Stored texts are distinct, so a free slot is enough and no bytes need comparing.
    size_t i = slot.hash & mask;
    while (slots_[i].text != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
