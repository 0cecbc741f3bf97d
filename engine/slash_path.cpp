/*
 * Cleans paths as plain text, in one pass from left to right. joinPath and folderOf only prepare a
 * string and leave the rest to cleanPath, which returns a copy at once when isClean finds nothing
 * to change.
 */
#include "slash_path.h"

namespace {

// Already in the form cleanPath gives: no empty, "." or ".." element, no trailing "/".
bool isClean(std::string_view path) {
  if (path.empty()) return false;
  if (path == "/") return true;
  size_t start = path.front() == '/' ? 1 : 0;
  while (true) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(start, end - start);
    // A refusal only costs the full pass: "../a" is refused, yet comes out unchanged.
    if (element.empty() || element == "." || element == "..") return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

}  // namespace

std::string cleanPath(std::string_view path) {
  if (path.empty()) return ".";
  if (isClean(path)) return std::string(path);
  const bool rooted = path.front() == '/';
  const size_t n = path.size();
  std::string out;
  out.reserve(n);
  size_t r = 0;
  // For "a/../../b" the first ".." removes "a", the second is kept and raises this to 2, and the
  // result is "../b".
  size_t floor = 0;  // ".." never backs up past this point of `out`
  if (rooted) {
    out += '/';
    r = 1;
    floor = 1;
  }
  while (r < n) {
    if (path[r] == '/') {
      ++r;
    } else if (path[r] == '.' && (r + 1 == n || path[r + 1] == '/')) {
      ++r;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || path[r + 2] == '/')) {
      // A final "." was taken by the branch above, so path[r + 1] was within bounds.
      r += 2;
      if (out.size() > floor) {
        size_t w = out.size() - 1;
        while (w > floor && out[w] != '/') --w;
        // Cuts the separator too: "a/b" becomes "a". A rooted path keeps its first "/", and ".."
        // at the root is dropped.
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out.push_back('/');
        out.append(2, '.');
        floor = out.size();
      }
    } else {
      if ((rooted && out.size() != 1) || (!rooted && !out.empty())) out += '/';
      while (r < n && path[r] != '/') out += path[r++];
    }
  }
  if (out.empty()) out.push_back('.');
  return out;
}

std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return "";
  // Joining an empty side would add a leading "/" and make "b" rooted.
  if (a.empty()) return cleanPath(b);
  if (b.empty()) return cleanPath(a);
  std::string both;
  both.reserve(a.size() + b.size() + 1);
  both.append(a.data(), a.size());
  both.push_back('/');
  both.append(b.data(), b.size());
  return cleanPath(both);
}

std::string folderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // The slash is kept so that "/a" gives "/" and not ".".
  return cleanPath(path.substr(0, slash + 1));
}
