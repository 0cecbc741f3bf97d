#include "core/progress_reader.h"

#include "core/memory_pages.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr QByteArrayView kPrefix = "{\"progress\"";
// Outputs this long grow by doubling, with their pages faulted in ahead.
constexpr qsizetype kLongOutput = qsizetype(4) << 20;
// The faulting looks at its stop request after each step.
constexpr uintptr_t kFaultStep = uintptr_t(1) << 20;

// Faults in the whole pages of [from, to) as if written, in steps, until
// asked to stop or the range is gone (the buffer moved on).
void faultIn(uintptr_t from, uintptr_t to, const std::stop_token& stop) {
  for (uintptr_t at = from; at < to && !stop.stop_requested(); at += kFaultStep)
    if (!populateWrite(at, std::min(to, at + kFaultStep))) return;
}

}  // namespace

std::optional<QString> progressText(QByteArrayView line) {
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(line.data(), size_t(line.size())).get_object().get(object)) return std::nullopt;
  QString text;
  for (const auto field : object) {
    std::string_view value;
    if (field.value.get_string().get(value)) return std::nullopt;
    if (field.key == "progress") text = QString::fromUtf8(value.data(), qsizetype(value.size()));
  }
  return text;
}

QByteArray ProgressReader::rest() const {
  const QByteArrayView tail = QByteArrayView(buffer_).sliced(start_);
  QByteArray out;
  out.reserve(tail.size() + simdjson::SIMDJSON_PADDING);
  out.append(tail);
  return out;
}

void ProgressReader::stopFaulting() {
  for (std::jthread& thread : faulting_) thread.request_stop();
  faulting_.clear();  // joins
}

void ProgressReader::grow(qsizetype more) {
  // A request only: a faulting thread still at work on the old pages
  // touches nothing but page tables, wherever they went.
  for (std::jthread& thread : faulting_) thread.request_stop();
  buffer_.reserve(std::max(2 * buffer_.capacity(), buffer_.size() + more));
  const uintptr_t base = reinterpret_cast<uintptr_t>(buffer_.constData());
  const PageSpan pages = wholePages(base + uintptr_t(buffer_.size()), base + uintptr_t(buffer_.capacity()));
  if (pages.end > pages.begin)
    faulting_.emplace_back([pages](std::stop_token stop) { faultIn(pages.begin, pages.end, stop); });
}

QByteArray ProgressReader::takeRest() {
  stopFaulting();
  // An answer without progress lines (one from the cache) is the whole
  // buffer: a long one is handed over instead of copied.
  if (start_ != 0) return rest();
  if (buffer_.capacity() - buffer_.size() < qsizetype(simdjson::SIMDJSON_PADDING))
    buffer_.reserve(buffer_.size() + qsizetype(simdjson::SIMDJSON_PADDING));
  done_ = true;
  return std::exchange(buffer_, QByteArray());
}

void ProgressReader::feed(const QByteArray& bytes) {
  const qsizetype needed = buffer_.size() + bytes.size();
  if (needed > buffer_.capacity() && needed >= kLongOutput) grow(bytes.size());
  buffer_.append(bytes);
  while (!done_) {
    const QByteArrayView head = QByteArrayView(buffer_).sliced(start_);
    if (head.size() < kPrefix.size()) return;
    if (!head.startsWith(kPrefix)) {
      done_ = true;
      return;
    }
    const qsizetype end = head.indexOf('\n');
    if (end < 0) return;
    if (const auto text = progressText(head.first(end))) progress_(*text);
    start_ += end + 1;
  }
}
