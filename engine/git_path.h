#pragma once
// Paths as git prints them in its line formats: a path with special bytes
// (quote, backslash, control characters) comes in double quotes with C-style
// escapes even when core.quotePath is off.

#include <string>
#include <string_view>

// The path itself: a quoted text unquoted, any other text unchanged.
// Throws Failure("invalid syntax") for a quoted text that cannot be unquoted.
std::string gitPath(std::string_view text);
