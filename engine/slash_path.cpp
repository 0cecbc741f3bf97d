#include "slash_path.h"

#include <vector>

std::string cleanPath(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path.front() == '/';
  std::vector<std::string_view> kept;
  size_t backs = 0;  // leading ".." elements of a relative path, never cancelled
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(start, end - start);
    start = end + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") {
      if (kept.size() > backs) {
        kept.pop_back();
      } else if (!rooted) {
        kept.push_back(element);
        ++backs;
      }
      continue;
    }
    kept.push_back(element);
  }
  std::string out(rooted ? "/" : "");
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out.push_back('/');
    out.append(kept[i].begin(), kept[i].end());
  }
  if (out.empty()) out = ".";
  return out;
}

std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return "";
  if (a.empty()) return cleanPath(b);
  if (b.empty()) return cleanPath(a);
  std::string both;
  both.reserve(a.size() + b.size() + 1);
  both += a;
  both += '/';
  both += b;
  return cleanPath(both);
}

std::string folderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return cleanPath(path.substr(0, slash + 1));
}
