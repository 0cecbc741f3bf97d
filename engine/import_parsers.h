#pragma once
// Which repository files take part in the import graph, and the import
// specifiers of one source file. Source files are data: only their import
// clauses are read, and no input makes a parser fail other than by saying so.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A Go, Python, JavaScript or TypeScript source, or a go.mod; extensions are case-sensitive.
bool supported(std::string_view path);

// Under a folder of installed or generated code (.venv, vendor, __pycache__, node_modules).
bool excluded(std::string_view path);

// The import specifiers of one file in source order, duplicates kept; none
// when the file cannot be parsed (only a Go file can fail).
std::optional<std::vector<std::string>> parseImports(std::string_view file,
                                                     std::string_view content);

// Python: from-imports as "base:name", plain imports as the module alone.
std::vector<std::string> pythonImports(std::string_view content);

// JavaScript and TypeScript: quoted literals after from, import, require( and import(.
std::vector<std::string> scriptImports(std::string_view content);
