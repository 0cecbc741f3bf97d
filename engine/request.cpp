#include "request.h"

#include "failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool isObjectId(std::string_view text) {
  if (text.size() < 40 || text.size() > 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

Request::Request(std::vector<std::string> list, std::string repo)
    : arguments(std::move(list)), git(std::move(repo)) {
  result.Root = git.repo();
}

std::string Request::arg(size_t position) const {
  return position < arguments.size() ? arguments[position] : std::string();
}

std::string Request::object(size_t position) const {
  std::string text = arg(position);
  if (!isObjectId(text)) throw Failure("Invalid object");
  return text;
}

namespace {

// From this size on an answer goes out through a pipe of kPipeBytes, where
// the system allows it: a reader then takes it in far fewer round trips.
constexpr size_t kLongAnswer = size_t{1} << 20;
constexpr int kPipeBytes = 1 << 20;

void widenPipe(int fd, size_t size) {
  if (size >= kLongAnswer) ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);  // only a pipe grows
}

}  // namespace

void writeAll(int fd, std::string_view bytes,
              const std::function<void(std::string_view)>& written) {
  widenPipe(fd, bytes.size());
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failure(std::strerror(errno));
    }
    if (written) written(bytes.substr(0, static_cast<size_t>(n)));
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void writeAll(int fd, const EncodedPieces& parts,
              const std::function<void(std::string_view)>& written) {
  // Short parts are gathered so that each write carries a good share.
  constexpr size_t kGathered = size_t{256} << 10;
  size_t total = 0;
  for (const EncodedPiece& part : parts) total += pieceView(part).size();
  widenPipe(fd, total);
  std::string gathered;
  for (const EncodedPiece& part : parts) {
    const std::string_view bytes = pieceView(part);
    if (gathered.size() + bytes.size() <= kGathered) {
      gathered += bytes;
      continue;
    }
    writeAll(fd, gathered);
    gathered.clear();
    if (bytes.size() < kGathered) gathered += bytes;
    else writeAll(fd, bytes, written);
  }
  writeAll(fd, gathered);
}

void progress(const std::string& text) { writeAll(1, progressLine(text)); }
