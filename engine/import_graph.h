#pragma once
// The graph of local modules built from parsed source files: one node per Go
// package folder or per Python, JavaScript or TypeScript file, one edge per
// distinct import between two nodes, and the import cycles numbered.

#include "result.h"

#include <map>
#include <string>
#include <vector>

// One parsed source file: its path and its import specifiers in source order.
struct imports {
  std::string file;
  std::vector<std::string> names;
};

// Folder of a go.mod ("." for the root) to the module path it declares.
using ModuleMap = std::map<std::string, std::string>;

// The node a file belongs to: "<folder>/" for Go ("./" at the root), else the path.
std::string nodeID(const std::string& file);

// Nodes, edges and cycles of the sources, in their order; `Skipped` is left at 0.
Graph resolve(const std::vector<imports>& sources, const ModuleMap& modules);

// Numbers the import cycles (strongly connected components of more than one
// node, or of one node that imports itself) in the order they complete when
// the nodes are visited in ascending order; sets `Cycle` and `Components`.
// Needs sorted `Imports`. Iterative, so chain length is bounded only by memory.
void cycles(Graph& graph);
