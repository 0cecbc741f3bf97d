#pragma once
// The import paths of one Go source file, read from its package clause and
// import declarations only; nothing after the last import is parsed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The import paths in source order (aliased, "_" and "." imports included),
// or none when the package clause or an import declaration is not valid Go.
// An import whose literal does not unquote is left out.
std::optional<std::vector<std::string>> goImports(std::string_view source);

// A Go string literal, quotes included, unquoted by Go's rules: interpreted
// ("...") with its escapes, or raw (`...`) without carriage returns.
std::optional<std::string> unquoteGo(std::string_view literal);
