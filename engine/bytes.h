#pragma once
// Bytes: a buffer whose room is not cleared when it is made, for large
// values written in place at once (clearing tens of megabytes first costs
// more than filling them). The bytes are a window of the room: the front
// can be dropped, and the room after them stays readable.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(size_t room) : room_(room), data_(std::make_unique_for_overwrite<char[]>(room)) {}
  // A moved-from buffer is empty.
  Bytes(Bytes&& other) noexcept { *this = std::move(other); }
  Bytes& operator=(Bytes&& other) noexcept {
    room_ = std::exchange(other.room_, 0);
    front_ = std::exchange(other.front_, 0);
    size_ = std::exchange(other.size_, 0);
    data_ = std::move(other.data_);
    return *this;
  }

  char* data() { return data_.get() + front_; }
  const char* data() const { return data_.get() + front_; }
  size_t size() const { return size_; }
  std::string_view view() const { return {data(), size_}; }
  // Readable room after the bytes.
  size_t spare() const { return room_ - front_ - size_; }

  friend bool operator==(const Bytes& bytes, std::string_view text) { return bytes.view() == text; }

  // Whether `part` lies within these bytes.
  bool holds(std::string_view part) const {
    const std::less<const char*> before;
    return !before(part.data(), data()) && !before(data() + size_, part.data() + part.size());
  }

  // Gives the memory pages that lie wholly within `part` (a view of these
  // bytes) back to the system: they then read as zeros. Only for bytes that
  // nothing reads again, such as those of an answer already written.
  void release(std::string_view part);

  // Within the room only.
  void resize(size_t size) { size_ = size <= room_ - front_ ? size : room_ - front_; }
  void dropFront(size_t count) {
    count = count < size_ ? count : size_;
    front_ += count;
    size_ -= count;
  }

 private:
  size_t room_ = 0, front_ = 0, size_ = 0;
  std::unique_ptr<char[]> data_;
};
