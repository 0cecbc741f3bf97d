#include "import_graph.h"

#include "slash_path.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Node ids by name, pointing into the graph's own map, whose keys never move.
class NodeIndex {
 public:
  explicit NodeIndex(Graph& graph) : graph_(graph) {}

  Node& add(const std::string& id, bool& created) {
    auto [it, inserted] = graph_.Nodes.try_emplace(id);
    created = inserted;
    if (inserted) byName_.emplace(it->first, &*it);
    return it->second;
  }

  // The entry of `id`, or null.
  std::pair<const std::string, Node>* find(std::string_view id) const {
    const auto it = byName_.find(id);
    return it == byName_.end() ? nullptr : it->second;
  }

 private:
  Graph& graph_;
  std::unordered_map<std::string_view, std::pair<const std::string, Node>*> byName_;
};

std::string goImportPath(const std::string& dir, const ModuleMap& modules, bool& found) {
  found = false;
  std::string parent = dir;
  while (true) {
    const auto module = modules.find(parent);
    if (module != modules.end()) {
      found = true;
      if (dir == parent) return joinPath(module->second, "");
      std::string_view rest = dir;
      const std::string prefix = parent + "/";
      if (startsWith(rest, prefix)) rest.remove_prefix(prefix.size());
      if (startsWith(rest, "./")) rest.remove_prefix(2);
      return joinPath(module->second, rest);
    }
    if (parent == ".") return {};
    std::string up = folderOf(parent);
    if (up == parent) return {};  // a path that cannot climb further
    parent = std::move(up);
  }
}

std::string_view pythonTarget(const std::string& file, std::string_view name,
                              const NodeIndex& index) {
  const size_t colon = name.find(':');
  std::string_view module = name.substr(0, colon);
  const std::string_view member =
      colon == std::string_view::npos ? std::string_view() : name.substr(colon + 1);
  std::string base;
  if (startsWith(module, ".")) {
    base = folderOf(file);
    module.remove_prefix(1);
    while (startsWith(module, ".")) {
      base = joinPath(base, "..");
      module.remove_prefix(1);
    }
  }
  std::string dotted(module);
  std::replace(dotted.begin(), dotted.end(), '.', '/');
  const std::string modulePath = joinPath(base, dotted);
  std::vector<std::string> paths;
  if (member.empty() || member == "*") {
    paths.push_back(modulePath);
  } else {
    paths.push_back(joinPath(modulePath, member));
    paths.push_back(modulePath);
  }
  for (const std::string& path : paths) {
    for (std::string_view prefix : {"", "src/"}) {
      if (!prefix.empty() && (!base.empty() || startsWith(path, ".."))) continue;
      std::string candidate = std::string(prefix) + path + ".py";
      if (const auto* hit = index.find(candidate)) return hit->first;
      candidate = joinPath(std::string(prefix) + path, "__init__.py");
      if (const auto* hit = index.find(candidate)) return hit->first;
    }
  }
  return {};
}

std::string_view scriptTarget(const std::string& file, std::string_view name,
                              const NodeIndex& index) {
  if (!startsWith(name, "./") && !startsWith(name, "../")) return {};
  const std::string base = joinPath(folderOf(file), name);
  const auto hit = [&](const std::string& candidate) -> std::string_view {
    const auto* entry = index.find(candidate);
    return entry ? std::string_view(entry->first) : std::string_view();
  };
  if (auto found = hit(base); !found.empty()) return found;
  if (endsWith(base, ".js")) {
    const std::string stem = base.substr(0, base.size() - 3);
    if (auto found = hit(stem + ".ts"); !found.empty()) return found;
    if (auto found = hit(stem + ".tsx"); !found.empty()) return found;
  }
  for (const char* ext : {".ts", ".tsx", ".js", ".jsx"}) {
    if (auto found = hit(base + ext); !found.empty()) return found;
    if (auto found = hit(base + "/index" + ext); !found.empty()) return found;
  }
  return {};
}

}  // namespace

std::string nodeID(const std::string& file) {
  if (endsWith(file, ".go")) return folderOf(file) + "/";
  return file;
}

Graph resolve(const std::vector<imports>& sources, const ModuleMap& modules) {
  Graph graph;
  NodeIndex index(graph);
  std::unordered_map<std::string, std::string> goPackages;  // import path to node id
  std::vector<std::pair<const std::string, Node>*> owners;  // node of each source
  owners.reserve(sources.size());

  for (const imports& source : sources) {
    const std::string id = nodeID(source.file);
    bool created = false;
    index.add(id, created).Files.push_back(source.file);
    owners.push_back(index.find(id));
    if (!endsWith(source.file, ".go")) continue;
    bool found = false;
    std::string path = goImportPath(folderOf(source.file), modules, found);
    if (found) goPackages[std::move(path)] = id;
  }

  std::unordered_set<uint64_t> seen;
  std::unordered_map<const void*, uint32_t> numbers;  // node to a dense number, for the pairs
  const auto number = [&](const void* node) {
    return numbers.try_emplace(node, static_cast<uint32_t>(numbers.size())).first->second;
  };
  for (size_t s = 0; s < sources.size(); ++s) {
    const imports& source = sources[s];
    auto* from = owners[s];
    const bool go = endsWith(source.file, ".go");
    const bool python = endsWith(source.file, ".py");
    for (const std::string& name : source.names) {
      std::pair<const std::string, Node>* to = nullptr;
      if (go) {
        const auto it = goPackages.find(name);
        if (it != goPackages.end()) to = index.find(it->second);
      } else {
        const std::string_view target = python ? pythonTarget(source.file, name, index)
                                               : scriptTarget(source.file, name, index);
        if (!target.empty()) to = index.find(target);
      }
      if (!to) {
        ++graph.Unresolved;
        continue;
      }
      const uint64_t pair = (uint64_t{number(from)} << 32) | number(to);
      if (!seen.insert(pair).second) continue;
      ++graph.Edges;
      from->second.Imports.push_back(to->first);
      to->second.Users.push_back(from->first);
    }
  }

  for (auto& [id, node] : graph.Nodes) {
    std::sort(node.Imports.begin(), node.Imports.end());
    std::sort(node.Users.begin(), node.Users.end());
  }
  cycles(graph);
  return graph;
}

void cycles(Graph& graph) {
  // Dense numbers in ascending id order, which is the map's order.
  std::vector<Node*> nodes;
  nodes.reserve(graph.Nodes.size());
  std::unordered_map<std::string_view, uint32_t> position;
  position.reserve(graph.Nodes.size());
  for (auto& [id, node] : graph.Nodes) {
    position.emplace(id, static_cast<uint32_t>(nodes.size()));
    nodes.push_back(&node);
  }
  const size_t count = nodes.size();
  std::vector<uint32_t> edgeStart(count + 1, 0);
  std::vector<uint32_t> edges;
  for (size_t v = 0; v < count; ++v) {
    for (const std::string& target : nodes[v]->Imports) {
      const auto it = position.find(target);
      if (it != position.end()) edges.push_back(it->second);
    }
    edgeStart[v + 1] = static_cast<uint32_t>(edges.size());
  }

  constexpr uint32_t kUnvisited = 0;
  std::vector<uint32_t> discovery(count, kUnvisited), low(count, 0);
  std::vector<bool> onStack(count, false), selfImport(count, false);
  std::vector<uint32_t> stack;
  struct Frame {
    uint32_t node;
    uint32_t next;  // index into `edges` of the next import to walk
  };
  std::vector<Frame> frames;
  uint32_t counter = 0;

  for (uint32_t root = 0; root < count; ++root) {
    if (discovery[root] != kUnvisited) continue;
    const auto enter = [&](uint32_t v) {
      discovery[v] = low[v] = ++counter;
      stack.push_back(v);
      onStack[v] = true;
      frames.push_back({v, edgeStart[v]});
    };
    enter(root);
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const uint32_t v = frame.node;
      if (frame.next < edgeStart[v + 1]) {
        const uint32_t w = edges[frame.next++];
        if (w == v) selfImport[v] = true;
        if (discovery[w] == kUnvisited) {
          enter(w);  // `frame` may dangle from here on
        } else if (onStack[w]) {
          low[v] = std::min(low[v], discovery[w]);
        }
        continue;
      }
      // All imports walked: close v, then hand its low value to the caller.
      if (low[v] == discovery[v]) {
        std::vector<uint32_t> component;
        uint32_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component.push_back(w);
        } while (w != v);
        if (component.size() > 1 || selfImport[v]) {
          ++graph.Components;
          for (uint32_t member : component) nodes[member]->Cycle = graph.Components;
        }
      }
      frames.pop_back();
      if (!frames.empty()) {
        const uint32_t caller = frames.back().node;
        low[caller] = std::min(low[caller], low[v]);
      }
    }
  }
}
