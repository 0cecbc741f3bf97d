#pragma once
// Lexical operations on "/"-separated repository paths. Nothing here touches
// the file system: ".." is resolved against the text alone.

#include <string>
#include <string_view>

// The shortest equivalent path: single slashes, no "." elements, every ".."
// cancelled against the element before it where there is one; "" becomes ".".
std::string cleanPath(std::string_view path);

// The two paths joined by "/" and cleaned; an empty side is left out, and two
// empty sides give "".
std::string joinPath(std::string_view a, std::string_view b);

// Everything before the last "/", cleaned; "." for a path without one.
std::string folderOf(std::string_view path);
