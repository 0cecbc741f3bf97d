#include "paths.h"

#include "failure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string supportFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/Vistrel";
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] == '/' ? home : "";
  if (base.empty()) {
    if (const passwd* entry = getpwuid(getuid())) base = entry->pw_dir ? entry->pw_dir : "";
  }
  if (base.empty()) return "";
  return base + "/.local/share/Vistrel";
}

std::string ensureSupportFolder() {
  const std::string folder = supportFolder();
  if (folder.empty()) throw Failure("No home folder");
  // Create each missing element; only the last (ours) needs to be private,
  // but parents we make are the user's own folders too.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      throw Failure(part + ": " + std::strerror(errno));
    if (slash == std::string::npos) break;
  }
  return folder;
}
