// Resolving parsed imports into module nodes and edges, and numbering the cycles.

#include "import_graph.h"
#include "slash_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Sources that import nothing, so only their node ids exist.
std::vector<imports> present(const Texts& files) {
  std::vector<imports> sources;
  for (const auto& file : files) sources.push_back({file, {}});
  return sources;
}

// One import looked up among a given set of files. The importer is added by expectLookups and need
// not be listed in files.
struct Lookup {
  const char* what;
  std::string importer;
  std::string name;
  Texts files;          // other files present
  std::string target;   // "" when unresolved
};

// Each case resolves a graph in which only the importer has an import, and only one, so Unresolved
// must be exactly 1 or 0. A resolved case is checked from both ends: the target in the importer's
// Imports and the importer in the target's Users.
void expectLookups(const std::vector<Lookup>& cases, const ModuleMap& modules = {}) {
  for (const Lookup& c : cases) {
    std::vector<imports> sources = present(c.files);
    sources.insert(sources.begin(), {c.importer, {c.name}});
    const Graph graph = resolve(sources, modules);
    // Nodes are keyed by nodeID and not by path: a Go importer such as api/server.go is found
    // under "api/", a script or Python file under its own path.
    const Node& from = graph.Nodes.at(nodeID(c.importer));
    if (c.target.empty()) {
      // The streamed message is evaluated only when the check fails, and then Imports is not
      // empty, so front() has an element.
      EXPECT_TRUE(from.Imports.empty()) << c.what << ": " << from.Imports.front();
      EXPECT_EQ(graph.Unresolved, 1) << c.what;
    } else {
      EXPECT_EQ(from.Imports, Texts{c.target}) << c.what;
      EXPECT_EQ(graph.Unresolved, 0) << c.what;
      EXPECT_EQ(graph.Nodes.at(c.target).Users, Texts{nodeID(c.importer)}) << c.what;
    }
  }
}

TEST(ImportGraph, PythonResolutionOrder) {
  expectLookups({
      {"member file first", "app/main.py", "pkg:mod", {"pkg/mod/__init__.py", "pkg/mod.py"},
       "pkg/mod.py"},
      {"then member package", "app/main.py", "pkg:mod",
       {"src/pkg/mod.py", "pkg/mod/__init__.py"}, "pkg/mod/__init__.py"},
      {"member under src before the module", "app/main.py", "pkg:mod",
       {"pkg/__init__.py", "src/pkg/mod.py"}, "src/pkg/mod.py"},
      {"module alone last", "app/main.py", "pkg:mod", {"pkg/__init__.py"}, "pkg/__init__.py"},
      {"module file before its package", "app/main.py", "pkg:mod",
       {"pkg/__init__.py", "pkg.py"}, "pkg.py"},
      {"dotted plain import", "app/main.py", "a.b", {"a/b.py", "a/b/__init__.py"}, "a/b.py"},
      {"plain import under src", "app/main.py", "lib", {"src/lib/__init__.py"},
       "src/lib/__init__.py"},
      {"star means the module", "app/main.py", "m:*", {"m/*.py", "m.py"}, "m.py"},
      {"relative sibling", "app/main.py", ".sib:x", {"app/sib.py"}, "app/sib.py"},
      {"relative member", "tools/report.py", ".:data", {"tools/data.py"}, "tools/data.py"},
      {"relative at the root", "report.py", ".:data", {"data.py"}, "data.py"},
      {"two dots climb one folder", "app/main.py", "..up:y", {"up.py", "app/up.py"}, "up.py"},
      {"relative never under src", "app/main.py", ".:z", {"src/app/z.py"}, ""},
      {"outside module", "app/main.py", "os", {"app/os.py"}, ""},
  });
}

// For ./view the rows give the order view, view.ts, view/index.ts, view.tsx, view.js. A name that
// ends in .js is tried as written, then with .ts and .tsx in place of .js, and all of these come
// before view.js.ts. Only names that start with a dot are looked up. From the root, ../x stays
// outside and must not be cut down to x.js.
TEST(ImportGraph, ScriptResolutionOrder) {
  expectLookups({
      {"exact path first", "web/index.ts", "./view", {"web/view.ts", "web/view"}, "web/view"},
      {"then .ts", "web/index.ts", "./view", {"web/view.js", "web/view.ts"}, "web/view.ts"},
      {"a .js name finds its .ts", "web/index.ts", "./view.js", {"web/view.ts", "web/view.js.ts"},
       "web/view.ts"},
      {"then its .tsx", "web/index.ts", "./view.js", {"web/view.tsx", "web/view.js.ts"},
       "web/view.tsx"},
      {"the .js file itself before both", "web/index.ts", "./view.js",
       {"web/view.ts", "web/view.js"}, "web/view.js"},
      {"index of a folder before the next extension", "web/index.ts", "./view",
       {"web/view.tsx", "web/view/index.ts"}, "web/view/index.ts"},
      {".tsx before .js", "web/index.ts", "./view", {"web/view.js", "web/view.tsx"},
       "web/view.tsx"},
      {"parent folder and .jsx", "web/index.ts", "../lib/x", {"lib/x.jsx"}, "lib/x.jsx"},
      {"cleaned", "web/index.ts", "./a/../b", {"web/b.js"}, "web/b.js"},
      {"bare names stay outside", "web/index.ts", "lib/x", {"web/lib/x.ts", "lib/x.ts"}, ""},
      {"above the root", "index.js", "../x", {"x.js"}, ""},
  });
}

TEST(ImportGraph, GoPackagesByModulePath) {
  // Maps the folder of each module to its module path. The slash at the end of the second path is
  // deliberate: example.com/other must match it all the same.
  const ModuleMap modules{{".", "duzez"}, {"sub", "example.com/other/"}};
  // The module path is cut from the import and the rest is joined to the module's folder:
  // example.com/other/pkg leaves pkg, which under sub becomes the node "sub/pkg/". By the same
  // rule duzez/sub/pkg would reach that folder through the root module, but the folder belongs to
  // the nested module, so the import stays unresolved.
  expectLookups(
      {
          {"package under the root module", "api/server.go", "duzez/core", {"core/model.go"},
           "core/"},
          {"root package", "cmd/main.go", "duzez", {"root.go"}, "./"},
          {"nearest module wins", "main.go", "example.com/other/pkg", {"sub/pkg/p.go"},
           "sub/pkg/"},
          {"module root package", "main.go", "example.com/other", {"sub/s.go"}, "sub/"},
          {"the outer path does not reach a nested module", "main.go", "duzez/sub/pkg",
           {"sub/pkg/p.go"}, ""},
          {"standard library", "main.go", "fmt", {}, ""},
      },
      modules);
  // Without a go.mod above it a package cannot be imported by path.
  expectLookups({{"no module", "a/a.go", "b", {"b/b.go"}, ""}});
}

TEST(ImportGraph, NodesFilesAndUniqueEdges) {
  const std::vector<imports> sources{
      {"api/server.go", {"duzez/core", "fmt"}},
      {"api/routes.go", {"duzez/core"}},
      {"core/model.go", {}},
      {"web/index.ts", {"./view", "./view", "./missing"}},
      {"web/view.ts", {}},
  };
  const Graph graph = resolve(sources, {{".", "duzez"}});
  // The two api files share one node, which with core/ and the two web files makes four.
  EXPECT_EQ(graph.Nodes.size(), 4u);
  EXPECT_EQ(graph.Nodes.at("api/").Files, (Texts{"api/server.go", "api/routes.go"}));
  EXPECT_EQ(graph.Nodes.at("api/").Imports, Texts{"core/"});
  // Edges join nodes and count once: both api files import core, and index.ts names ./view twice,
  // yet that makes two edges. The unresolved two are fmt and ./missing.
  EXPECT_EQ(graph.Edges, 2);
  EXPECT_EQ(graph.Unresolved, 2);
  EXPECT_EQ(graph.Skipped, 0);
  EXPECT_EQ(graph.Components, 0);

  const Graph empty = resolve({}, {});
  EXPECT_TRUE(empty.Nodes.empty());
  EXPECT_EQ(empty.Edges + empty.Unresolved + empty.Components, 0);
}

// Upper case sorts before lower case, and the bytes of é (C3 A9) come last, which holds only if
// bytes compare as unsigned. The imports are given in another order, so the sorting has to come
// from resolve.
TEST(ImportGraph, ImportsAndUsersSortedByBytes) {
  const Graph graph = resolve({{"m.js", {"./b", "./B", "./a", "./\xC3\xA9"}},
                               {"a.js", {"./m"}},
                               {"b.js", {"./m"}},
                               {"B.js", {"./m"}},
                               {"\xC3\xA9.js", {"./m"}}},
                              {});
  const Texts order{"B.js", "a.js", "b.js", "\xC3\xA9.js"};
  EXPECT_EQ(graph.Nodes.at("m.js").Imports, order);
  EXPECT_EQ(graph.Nodes.at("m.js").Users, order);
}

TEST(ImportGraph, SelfImportIsACycle) {
  // No pkg/helpers.py exists, so .:helpers falls back to the module itself, which is the importing
  // file. That gives an edge from the node to itself.
  const Graph graph =
      resolve({{"pkg/__init__.py", {".:helpers"}}, {"pkg/other.py", {}}}, {});
  const Node& self = graph.Nodes.at("pkg/__init__.py");
  EXPECT_EQ(self.Imports, Texts{"pkg/__init__.py"});
  EXPECT_EQ(self.Users, Texts{"pkg/__init__.py"});
  // A single node counts as a cycle only through such an edge; pkg/other.py is also alone but has
  // none and keeps 0.
  EXPECT_EQ(self.Cycle, 1);
  EXPECT_EQ(graph.Nodes.at("pkg/other.py").Cycle, 0);
  EXPECT_EQ(graph.Edges, 1);
  EXPECT_EQ(graph.Components, 1);
}

TEST(ImportGraph, CyclesNumberedInTheOrderTheyComplete) {
  // a -> c -> a and a -> m -> n -> m: the inner pair completes first.
  const Graph graph = resolve({{"a.js", {"./m", "./c"}},
                               {"c.js", {"./a"}},
                               {"m.js", {"./n"}},
                               {"n.js", {"./m", "./z"}},
                               {"z.js", {}},
                               {"p.js", {"./q"}},
                               {"q.js", {"./p"}}},
                              {});
  // Imports are visited sorted, so a goes to c first and then to m. z finishes before all others
  // but is no cycle and uses up no number. Then m and n close as 1, a and c as 2, and p and q,
  // reached from a later start, as 3.
  EXPECT_EQ(graph.Components, 3);
  EXPECT_EQ(graph.Nodes.at("m.js").Cycle, 1);
  EXPECT_EQ(graph.Nodes.at("n.js").Cycle, 1);
  EXPECT_EQ(graph.Nodes.at("a.js").Cycle, 2);
  EXPECT_EQ(graph.Nodes.at("c.js").Cycle, 2);
  EXPECT_EQ(graph.Nodes.at("p.js").Cycle, 3);
  EXPECT_EQ(graph.Nodes.at("q.js").Cycle, 3);
  EXPECT_EQ(graph.Nodes.at("z.js").Cycle, 0);
}

// The plain recursive visit that the iterative one must agree with.
std::map<std::string, int64_t> recursiveCycles(const Graph& graph) {
  // This is Tarjan's algorithm for strongly connected components. Discovery numbers the nodes in
  // visiting order, low is the smallest number known to be reachable among nodes still on the
  // stack, and a node whose two numbers agree at the end is the first visited of its component.
  std::map<std::string, int64_t> cycle;
  std::map<std::string, int> discovery, low;
  std::map<std::string, bool> onStack;
  std::vector<std::string> stack;
  int counter = 0;
  int64_t components = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    discovery[v] = low[v] = ++counter;
    stack.push_back(v);
    onStack[v] = true;
    bool self = false;
    for (const std::string& w : graph.Nodes.at(v).Imports) {
      if (w == v) self = true;
      if (!discovery.count(w)) {
        // The recursion must finish before low[w] is read, as the visit of w is what settles it.
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack[w]) {
        // Only nodes still on the stack count. An edge into a finished component leads to no way
        // back, and taking its number would merge v into a cycle it is not part of.
        low[v] = std::min(low[v], discovery[w]);
      }
    }
    if (low[v] != discovery[v]) return;
    std::vector<std::string> members;
    std::string w;
    // Everything above v on the stack was reached from v and not yet closed off, so popping down
    // to and including v yields the whole component.
    do {
      w = stack.back();
      stack.pop_back();
      onStack[w] = false;
      members.push_back(w);
    } while (w != v);
    // The count goes up only for a real cycle, so the numbers have no gaps. self belongs to v
    // alone, which is enough because it matters only when v is the sole member.
    const int64_t number = members.size() > 1 || self ? ++components : 0;
    for (const auto& member : members) cycle[member] = number;
  };
  // The order of the starting nodes decides the numbers, so the comparison holds only if the
  // iterative visit starts from Nodes in this order too.
  for (const auto& [id, node] : graph.Nodes)
    if (!discovery.count(id)) visit(id);
  return cycle;
}

TEST(ImportGraph, CyclesAgreeWithARecursiveVisit) {
  // A fixed seed and plain remainders instead of a library distribution give the same graphs on
  // each run and platform.
  std::mt19937 random(20261221);
  int64_t cyclesSeen = 0;
  for (int round = 0; round < 300; ++round) {
    const int count = 1 + static_cast<int>(random() % 24);
    const int density = 1 + static_cast<int>(random() % 4);
    std::vector<imports> sources;
    for (int i = 0; i < count; ++i) {
      imports source{"n" + std::to_string(i) + ".js", {}};
      // Each of 1 to 24 files gets 0 to density imports of random files, itself and repeats
      // included, so self edges and doubled names occur as well.
      const int edges = static_cast<int>(random() % (density + 1));
      for (int e = 0; e < edges; ++e)
        source.names.push_back("./n" + std::to_string(random() % count));
      sources.push_back(std::move(source));
    }
    const Graph graph = resolve(sources, {});
    const auto expected = recursiveCycles(graph);
    // Cycles are numbered from 1 without gaps, so the largest number must equal the component
    // count.
    int64_t most = 0;
    for (const auto& [id, node] : graph.Nodes) {
      EXPECT_EQ(node.Cycle, expected.at(id)) << "round " << round << " node " << id;
      most = std::max(most, node.Cycle);
    }
    EXPECT_EQ(graph.Components, most) << "round " << round;
    cyclesSeen += graph.Components;
    // Numbering again from the finished graph gives the same.
    Graph again = graph;
    // Only the node numbers are cleared. Components keeps its old value, so cycles has to count
    // afresh instead of adding to it.
    for (auto& [id, node] : again.Nodes) node.Cycle = 0;
    cycles(again);
    EXPECT_EQ(again.Components, graph.Components) << "round " << round;
    for (const auto& [id, node] : again.Nodes)
      EXPECT_EQ(node.Cycle, graph.Nodes.at(id).Cycle) << "round " << round;
  }
  EXPECT_GT(cyclesSeen, 300);  // the rounds do exercise cycles
}

// The visit goes 100000 nodes deep before anything completes, a depth at which one call frame per
// node could exhaust the stack.
TEST(ImportGraph, HundredThousandModuleChain) {
  // m000000 -> m000001 -> ... -> m099999, with a back edge at each end.
  constexpr int kCount = 100000;
  // The padding to six digits makes byte order equal number order, so the visit starts at m000000
  // and runs down the whole chain.
  const auto name = [](int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "m%06d", i);
    return std::string(buffer);
  };
  std::vector<imports> sources;
  sources.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    imports source{name(i) + ".js", {}};
    if (i + 1 < kCount) source.names.push_back("./" + name(i + 1));
    if (i == 1) source.names.push_back("./" + name(0));
    if (i == kCount - 1) source.names.push_back("./" + name(kCount - 2));
    sources.push_back(std::move(source));
  }
  const Graph graph = resolve(sources, {});
  EXPECT_EQ(graph.Nodes.size(), size_t{kCount});
  // 99999 forward edges and the two back edges make 100001.
  EXPECT_EQ(graph.Edges, kCount + 1);
  EXPECT_EQ(graph.Components, 2);
  // The far end completes first and gets 1, the pair at the start gets 2. The neighbours m000002
  // and m099997 touch a cycle but have no way back into it, so they keep 0.
  EXPECT_EQ(graph.Nodes.at(name(kCount - 1) + ".js").Cycle, 1);
  EXPECT_EQ(graph.Nodes.at(name(kCount - 2) + ".js").Cycle, 1);
  EXPECT_EQ(graph.Nodes.at(name(0) + ".js").Cycle, 2);
  EXPECT_EQ(graph.Nodes.at(name(1) + ".js").Cycle, 2);
  EXPECT_EQ(graph.Nodes.at(name(2) + ".js").Cycle, 0);
  EXPECT_EQ(graph.Nodes.at(name(kCount - 3) + ".js").Cycle, 0);
}

TEST(ImportGraph, SlashPaths) {
  // A .. removes the part before it. With none left it is kept in a relative path and dropped
  // after a leading slash: a/b/../../.. becomes .. but /../a becomes /a.
  const std::pair<const char*, const char*> cleaned[] = {
      {"", "."}, {".", "."}, {"a//b/./c/", "a/b/c"}, {"a/../..", ".."}, {"../a/../b", "../b"},
      {"/../a", "/a"}, {"a/b/../../..", ".."}, {"./a", "a"}};
  for (const auto& [in, out] : cleaned) EXPECT_EQ(cleanPath(in), out) << in;
  // Empty parts are skipped before cleaning, so joining nothing gives "" where cleanPath gives
  // ".", and an empty first part adds no leading slash.
  EXPECT_EQ(joinPath("", ""), "");
  EXPECT_EQ(joinPath("", "a/"), "a");
  EXPECT_EQ(joinPath("a", ""), "a");
  EXPECT_EQ(joinPath("a", "../b"), "b");
  EXPECT_EQ(folderOf("a.py"), ".");
  EXPECT_EQ(folderOf("a/b/c.go"), "a/b");
  // A Go file belongs to its folder, written with a slash at the end, so the root is "./" here
  // although folderOf gives ".". Other files are nodes of their own.
  EXPECT_EQ(nodeID("main.go"), "./");
  EXPECT_EQ(nodeID("a/b/c.go"), "a/b/");
  EXPECT_EQ(nodeID("a/b/c.ts"), "a/b/c.ts");
}

}  // namespace
