#include "core/progress_reader.h"

#include <simdjson.h>

#include <utility>

namespace {

constexpr QByteArrayView kPrefix = "{\"progress\"";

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

QByteArray ProgressReader::takeRest() {
  // An answer without progress lines (one from the cache) is the whole
  // buffer: a long one is handed over instead of copied.
  if (start_ != 0) return rest();
  if (buffer_.capacity() - buffer_.size() < qsizetype(simdjson::SIMDJSON_PADDING))
    buffer_.reserve(buffer_.size() + qsizetype(simdjson::SIMDJSON_PADDING));
  done_ = true;
  return std::exchange(buffer_, QByteArray());
}

void ProgressReader::feed(const QByteArray& bytes) {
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
