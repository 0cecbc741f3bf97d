/*
 * Turns the names that source files import into a graph of nodes with imports, users and cycle
 * numbers. resolve() first registers every file in a NodeTable, then matches each name against
 * that finished table by the rules of its language, so the order of the sources does not decide
 * whether an import is found. Nodes are then renumbered by sorted id, and the edges and
 * numberCycles() work on those ranks. cycles() runs the same cycle numbering again on a graph
 * already built.
 */
#include "import_graph.h"

#include "slash_path.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// substr clamps to the length of the text, so a text shorter than the prefix compares unequal
// rather than throwing.
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The nodes while they are built, found by id through an open-addressing
// table: most lookups are misses (resolution tries several candidates), and
// a miss here costs one probe of a flat array.
class NodeTable {
 public:
  // Serves both as the mark of an empty slot and as the answer for a miss, so no node may have
  // this index.
  static constexpr uint32_t kNone = UINT32_MAX;

  // `most` bounds the distinct ids that may ever be added, since the table never grows. The
  // capacity is a power of two, which lets the mask replace a modulo: 20 ids need 40 slots and get
  // 64, with mask 63.
  explicit NodeTable(size_t most) {
    size_t capacity = 16;
    while (capacity < most * 2) capacity *= 2;
    slots_.assign(capacity, Slot{0, kNone});
    mask_ = capacity - 1;
    ids_.reserve(most);
  }

  // Gives the index of `id`, adding it if new. Indexes run from 0 without gaps in order of first
  // sight, so a result equal to the former size() tells the caller that the node is new.
  uint32_t add(std::string_view id) {
    const uint64_t hash = std::hash<std::string_view>()(id);
    size_t at = hash & mask_;
    for (; slots_[at].index != kNone; at = (at + 1) & mask_)
      if (slots_[at].hash == hash && ids_[slots_[at].index] == id) return slots_[at].index;
    const auto index = static_cast<uint32_t>(ids_.size());
    ids_.emplace_back(id);
    slots_[at] = {hash, index};
    return index;
  }

  // The node of `id`, or kNone.
  uint32_t find(std::string_view id) const {
    const uint64_t hash = std::hash<std::string_view>()(id);
    // Follows the same probe path as add(). The first empty slot proves a miss because entries are
    // never removed, and the strings are compared only when the full hashes agree.
    for (size_t at = hash & mask_; slots_[at].index != kNone; at = (at + 1) & mask_)
      if (slots_[at].hash == hash && ids_[slots_[at].index] == id) return slots_[at].index;
    return kNone;
  }

  const std::string& id(uint32_t index) const { return ids_[index]; }
  // Moves the id out, after which find(), add() and id() no longer work for this node; call it
  // only once all lookups are over.
  std::string take(uint32_t index) { return std::move(ids_[index]); }
  size_t size() const { return ids_.size(); }

 private:
  struct Slot {
    uint64_t hash;
    uint32_t index;
  };
  std::vector<Slot> slots_;  // at most half full, so every probe run ends
  size_t mask_ = 0;
  std::vector<std::string> ids_;
};

// Climbs from `dir` to the nearest folder listed in `modules` and joins the rest of the path to
// that module's path. With a module at "svc", the folder "svc/api/v1" contributes "api/v1".
// `found` separates a missing module from an empty result.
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

// Resolves "module" or "module:member", where leading dots make the module relative. The first dot
// stands for the file's own folder and each further one joins a "..", so "..util" climbs once.
uint32_t pythonTarget(const std::string& file, std::string_view name, const NodeTable& nodes) {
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
    // The member may itself be a module, so it is tried first: "pkg:util" looks for pkg/util.py
    // and pkg/util/__init__.py before pkg.py.
    paths.push_back(joinPath(modulePath, member));
    paths.push_back(modulePath);
  }
  for (const std::string& path : paths) {
    for (std::string_view prefix : {"", "src/"}) {
      // The "src/" folder is tried only for a module that is not relative and whose path does not
      // lead upwards.
      if (!prefix.empty() && (!base.empty() || startsWith(path, ".."))) continue;
      std::string candidate = std::string(prefix) + path + ".py";
      if (const uint32_t hit = nodes.find(candidate); hit != NodeTable::kNone) return hit;
      candidate = joinPath(std::string(prefix) + path, "__init__.py");
      if (const uint32_t hit = nodes.find(candidate); hit != NodeTable::kNone) return hit;
    }
  }
  return NodeTable::kNone;
}

// Only names starting with "./" or "../" can match; others are left unresolved. A file with
// exactly the given name wins over every guessed extension.
uint32_t scriptTarget(const std::string& file, std::string_view name, const NodeTable& nodes) {
  if (!startsWith(name, "./") && !startsWith(name, "../")) return NodeTable::kNone;
  const std::string base = joinPath(folderOf(file), name);
  if (const uint32_t hit = nodes.find(base); hit != NodeTable::kNone) return hit;
  std::string candidate;
  const auto with = [&](std::string_view stem, std::string_view tail) {
    candidate.assign(stem.data(), stem.size());
    candidate.append(tail.data(), tail.size());
    return nodes.find(candidate);
  };
  // An import ending in ".js" may refer to a TypeScript source: when a.js is no node, a.ts and
  // then a.tsx are tried.
  if (endsWith(base, ".js")) {
    const std::string_view stem = std::string_view(base).substr(0, base.size() - 3);
    for (std::string_view ext : {".ts", ".tsx"})
      if (const uint32_t hit = with(stem, ext); hit != NodeTable::kNone) return hit;
  }
  const std::string folder = base + "/index";
  // The extension ranks above the form, so a/index.ts is preferred to a.js, while a.ts is
  // preferred to a/index.ts.
  for (std::string_view ext : {".ts", ".tsx", ".js", ".jsx"}) {
    if (const uint32_t hit = with(base, ext); hit != NodeTable::kNone) return hit;
    if (const uint32_t hit = with(folder, ext); hit != NodeTable::kNone) return hit;
  }
  return NodeTable::kNone;
}

// Numbers the cycles of a graph whose nodes are in ascending id order and
// whose import lists are ascending: cycle number per node (0 for none).
std::vector<int64_t> numberCycles(const std::vector<std::vector<uint32_t>>& targets,
                                  int64_t& components) {
  // Tarjan's strongly connected components with an explicit frame stack, so a long import chain
  // cannot exhaust the call stack. A component is numbered when it closes, after those it reaches:
  // with 0→1, 1→2, 2→1, 0→3 and 3→0, nodes 1 and 2 get cycle 1, and 0 and 3 get cycle 2.
  const size_t count = targets.size();
  std::vector<int64_t> cycle(count, 0);
  // Free to mean unvisited because the counter is incremented before use, making the first
  // discovery number 1.
  constexpr uint32_t kUnvisited = 0;
  std::vector<uint32_t> discovery(count, kUnvisited), low(count, 0);
  std::vector<char> onStack(count, 0), selfImport(count, 0);
  std::vector<uint32_t> stack;
  struct Frame {
    uint32_t node;
    uint32_t next;  // position in the node's imports of the next one to walk
  };
  std::vector<Frame> frames;
  std::vector<uint32_t> component;
  uint32_t counter = 0;
  const auto enter = [&](uint32_t v) {
    discovery[v] = low[v] = ++counter;
    stack.push_back(v);
    onStack[v] = 1;
    frames.push_back({v, 0});
  };

  for (uint32_t root = 0; root < count; ++root) {
    if (discovery[root] != kUnvisited) continue;
    enter(root);
    while (!frames.empty()) {
      const uint32_t v = frames.back().node;
      if (frames.back().next < targets[v].size()) {
        // The position advances before enter() pushes a frame, so v resumes at its next import;
        // the push may also move the frames, so no reference to one is kept.
        const uint32_t w = targets[v][frames.back().next++];
        if (w == v) selfImport[v] = 1;
        if (discovery[w] == kUnvisited) {
          enter(w);  // what a recursive visit would do here; v resumes when w closes
        } else if (onStack[w]) {
          // A visited node that has left the stack belongs to a closed component and must not
          // lower v's value, or separate cycles would merge.
          low[v] = std::min(low[v], discovery[w]);
        }
        continue;
      }
      // Every import walked: close v, then hand its low value back to its caller.
      if (low[v] == discovery[v]) {
        // No node reached from v leads back above it, so v and everything over it on the stack
        // form one component.
        component.clear();
        uint32_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = 0;
          component.push_back(w);
        } while (w != v);
        // A single node is a cycle only if it imports itself; otherwise it keeps 0.
        if (component.size() > 1 || selfImport[v]) {
          ++components;
          for (uint32_t member : component) cycle[member] = components;
        }
      }
      frames.pop_back();
      if (!frames.empty()) {
        const uint32_t caller = frames.back().node;
        low[caller] = std::min(low[caller], low[v]);
      }
    }
  }
  return cycle;
}

}  // namespace

// All Go files of a folder share one node, named by the folder with a trailing slash; any other
// file is its own node.
std::string nodeID(const std::string& file) {
  if (endsWith(file, ".go")) return folderOf(file) + "/";
  return file;
}

Graph resolve(const std::vector<imports>& sources, const ModuleMap& modules) {
  // Each source adds at most one node, so their number is a sufficient bound for the table.
  NodeTable nodes(sources.size());
  std::vector<std::vector<std::string>> files;
  std::unordered_map<std::string, uint32_t> goPackages;  // import path to node
  std::vector<uint32_t> owner;                            // node of each source
  owner.reserve(sources.size());
  for (const imports& source : sources) {
    const bool go = endsWith(source.file, ".go");
    const uint32_t node = go ? nodes.add(nodeID(source.file)) : nodes.add(source.file);
    // True just when add() created the node, which keeps `files` parallel to the node indexes.
    if (node == files.size()) files.emplace_back();
    files[node].push_back(source.file);
    owner.push_back(node);
    if (!go) continue;
    bool found = false;
    std::string path = goImportPath(folderOf(source.file), modules, found);
    if (found) goPackages[std::move(path)] = node;
  }

  // Number the nodes by ascending id: sorted numbers are then sorted ids.
  const size_t count = nodes.size();
  // `order` leads from rank to node and `rank` back again. Ids added as c, a, b give order {1, 2,
  // 0} and rank {2, 0, 1}.
  std::vector<uint32_t> order(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return nodes.id(a) < nodes.id(b); });
  std::vector<uint32_t> rank(count);
  for (uint32_t r = 0; r < count; ++r) rank[order[r]] = r;

  Graph graph;
  std::vector<std::vector<uint32_t>> targets(count);  // by rank, duplicates until sorted
  for (size_t s = 0; s < sources.size(); ++s) {
    const imports& source = sources[s];
    const bool go = endsWith(source.file, ".go");
    const bool python = endsWith(source.file, ".py");
    std::vector<uint32_t>& out = targets[rank[owner[s]]];
    for (const std::string& name : source.names) {
      uint32_t to = NodeTable::kNone;
      if (go) {
        if (const auto it = goPackages.find(name); it != goPackages.end()) to = it->second;
      } else {
        to = python ? pythonTarget(source.file, name, nodes)
                    : scriptTarget(source.file, name, nodes);
      }
      if (to == NodeTable::kNone) {
        // Counts every unmatched name, repeats included, whereas Edges counts distinct pairs.
        ++graph.Unresolved;
        continue;
      }
      out.push_back(rank[to]);
    }
  }
  // One edge per distinct pair, whichever files of a node import it and how often.
  std::vector<std::vector<uint32_t>> users(count);
  for (uint32_t from = 0; from < count; ++from) {
    std::vector<uint32_t>& list = targets[from];
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    graph.Edges += static_cast<int64_t>(list.size());
    for (uint32_t to : list) users[to].push_back(from);  // ascending, as `from` ascends
  }
  const std::vector<int64_t> cycle = numberCycles(targets, graph.Components);

  std::vector<Node> built(count);
  // Copies ids out of the node table, so all lists must be built before the last loop takes those
  // ids away.
  const auto ids = [&](const std::vector<uint32_t>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (uint32_t r : list) out.push_back(nodes.id(order[r]));
    return out;
  };
  for (uint32_t r = 0; r < count; ++r) {
    built[r].Files = std::move(files[order[r]]);
    built[r].Imports = ids(targets[r]);
    built[r].Users = ids(users[r]);
    built[r].Cycle = cycle[r];
  }
  for (uint32_t r = 0; r < count; ++r)
    graph.Nodes.emplace_hint(graph.Nodes.end(), nodes.take(order[r]), std::move(built[r]));
  return graph;
}

// Recomputes Cycle and Components from the Imports as they stand; an import that names no node of
// the graph is skipped.
void cycles(Graph& graph) {
  // The keys are views into the ids held by graph.Nodes, which must therefore keep its entries
  // while this map is in use.
  std::unordered_map<std::string_view, uint32_t> position;
  position.reserve(graph.Nodes.size());
  for (const auto& [id, node] : graph.Nodes)
    position.emplace(id, static_cast<uint32_t>(position.size()));
  std::vector<std::vector<uint32_t>> targets;
  targets.reserve(graph.Nodes.size());
  for (const auto& [id, node] : graph.Nodes) {
    auto& list = targets.emplace_back();
    for (const std::string& target : node.Imports)
      if (const auto it = position.find(target); it != position.end()) list.push_back(it->second);
  }
  // numberCycles() counts on from the value it is given, so the old total has to be cleared first.
  graph.Components = 0;
  const std::vector<int64_t> cycle = numberCycles(targets, graph.Components);
  // Ranks follow the iteration order of graph.Nodes, the same in all three loops, so a plain
  // counter pairs each node with its number.
  size_t r = 0;
  for (auto& [id, node] : graph.Nodes) node.Cycle = cycle[r++];
}
