/*
 * Sends a list of ids to one git process and parses its answers one at a time, matching them to
 * ids only by position, so each answer must be consumed exactly before the next.
 */
#include "cat_file.h"

#include "failure.h"

#include <charconv>

bool readObject(Reader& reader, BatchObject& object) {
  object.header.clear();
  object.content.clear();
  if (!reader.until('\n', object.header)) return false;
  const std::string_view header = object.header;
  const size_t first = header.find(' ');
  object.id = std::string(header.substr(0, first));
  object.type.clear();
  object.size = -1;
  if (first != std::string_view::npos) {
    const size_t second = header.find(' ', first + 1);
    // With "ab12 missing" `second` is npos; the huge length is cut at the header's end, giving
    // "missing".
    object.type = std::string(header.substr(first + 1, second - first - 1));
    if (second != std::string_view::npos) {
      const std::string_view number = header.substr(second + 1);
      int64_t size = -1;
      const auto parsed = std::from_chars(number.data(), number.data() + number.size(), size);
      if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() || size < 0)
        size = -1;
      object.size = size;
    }
  }
  // Such a header has no content after it, so reading on would swallow the next answer. It still
  // counts as a whole answer.
  if (object.type == "missing" || object.size < 0) {
    object.size = -1;
    return true;
  }
  // A newline outside `size` follows the content; left unread, it would become the next header.
  std::string newline;
  return reader.exact(static_cast<size_t>(object.size), object.content) &&
         reader.exact(1, newline);
}

void readObjects(const Git& git, const std::vector<std::string>& ids,
                 const std::function<void(const BatchObject&)>& each) {
  if (ids.empty()) return;
  std::string input;
  size_t total = 0;
  for (const auto& id : ids) total += id.size() + 1;
  input.reserve(total);
  for (const auto& id : ids) {
    input += id;
    input += '\n';
  }
  Git::Stream stream(git, {"cat-file", "--batch"}, std::move(input));
  // Reused for every answer: `each` must copy what it keeps.
  BatchObject object;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!readObject(stream.reader(), object)) {
      // Comes first so that git's own failure is raised in preference to the general one.
      stream.finish();
      throw Failure("Unexpected end of object batch");
    }
    each(object);
  }
  stream.finish();
}
