// The dependencies command over real repositories: which files it reads,
// what it skips, and the graph it answers.

#include "dependencies.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The Graph member of a result line, as written.
std::string graphOf(const Ran& ran) {
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  const std::string line = resultLine(ran.out);
  const std::string head = "{\"Graph\":";
  // Graph is expected first with a null Blame straight after it, so the text between them is the
  // whole graph. Any other layout is reported as a failure and gives an empty string.
  const size_t end = line.find(",\"Blame\":null,");
  if (line.rfind(head, 0) != 0 || end == std::string::npos) {
    ADD_FAILURE() << line.substr(0, 300);
    return {};
  }
  return line.substr(head.size(), end - head.size());
}

// Gives each test its own engine home and repository, so commits made by one test can't reach
// another. run asks about repo; a test on another repository calls home.run itself.
class Dependencies : public ::testing::Test {
 protected:
  EngineHome home;
  Repo repo;

  Ran run(const std::string& commit) { return home.run({"dependencies", repo.root(), commit}); }
};

TEST_F(Dependencies, DemoRepositoryAtItsTip) {
  const std::string root = trimmed(home.run({"demo"}).out);
  const std::string tip = Repo::headOf(root);
  const Ran ran = home.run({"dependencies", root, tip});
  // Go files are grouped into a node per folder, while Python and TypeScript files are nodes of
  // their own. The five edges are api to core, report to data, index to view, and view and store
  // to each other. That last pair is the one cycle, so both carry Cycle 1 and Components is 1.
  EXPECT_EQ(graphOf(ran),
            "{\"Nodes\":{"
            "\"api/\":{\"Files\":[\"api/routes.go\",\"api/server.go\"],\"Imports\":[\"core/\"],"
            "\"Users\":[],\"Cycle\":0},"
            "\"core/\":{\"Files\":[\"core/model.go\"],\"Imports\":[],\"Users\":[\"api/\"],"
            "\"Cycle\":0},"
            "\"tools/data.py\":{\"Files\":[\"tools/data.py\"],\"Imports\":[],"
            "\"Users\":[\"tools/report.py\"],\"Cycle\":0},"
            "\"tools/report.py\":{\"Files\":[\"tools/report.py\"],\"Imports\":[\"tools/data.py\"],"
            "\"Users\":[],\"Cycle\":0},"
            "\"web/index.ts\":{\"Files\":[\"web/index.ts\"],\"Imports\":[\"web/view.ts\"],"
            "\"Users\":[],\"Cycle\":0},"
            "\"web/state.ts\":{\"Files\":[\"web/state.ts\"],\"Imports\":[],\"Users\":[],"
            "\"Cycle\":0},"
            "\"web/store.ts\":{\"Files\":[\"web/store.ts\"],\"Imports\":[\"web/view.ts\"],"
            "\"Users\":[\"web/view.ts\"],\"Cycle\":1},"
            "\"web/view.ts\":{\"Files\":[\"web/view.ts\"],\"Imports\":[\"web/store.ts\"],"
            "\"Users\":[\"web/index.ts\",\"web/store.ts\"],\"Cycle\":1}},"
            "\"Skipped\":0,\"Unresolved\":0,\"Edges\":5,\"Components\":1}");
  // Every other field keeps its empty value.
  EXPECT_NE(resultLine(ran.out).find(",\"Blame\":null,\"Revisions\":null,\"Working\":null,"
                                     "\"Root\":\"" + root + "\",\"Branch\":\"\",\"Tip\":\"\","),
            std::string::npos);
}

TEST_F(Dependencies, SkippedAndIgnoredFiles) {
  const std::string padding(2000000, ' ');
  const std::string edge = "import './small'\n";
  // The 17 bytes of import text replace as many spaces, giving 2000000 bytes exactly; big.js adds
  // them to the full padding and reaches 2000017.
  repo.write("edge.js", edge + padding.substr(edge.size()));     // exactly at the limit: read
  repo.write("big.js", "import './small'\n" + padding);          // above it: skipped
  repo.write("small.ts", "export const small = 1\n");
  repo.write("ok.py", "import os\n");
  repo.write("run.py", "import ok\n");
  // The explicit length 11 keeps the NUL, where the string would otherwise end at the newline.
  repo.write("nul.py", std::string("import ok\n\0", 11));         // binary: skipped
  repo.write("bad.go", "package\n");                              // not Go: skipped
  repo.write("vendor/dep/x.go", "package x\n");                   // excluded folders: skipped
  repo.write("web/node_modules/lib/a.js", "import './b'\n");
  repo.write("README.JS", "import './small'\n");                  // not candidates at all
  repo.write("notes.txt", "import os\n");
  repo.write("go.mod", "module example.com/app\n");
  std::filesystem::create_symlink("small.ts", repo.root() + "/link.ts");
  std::filesystem::permissions(repo.root() + "/run.py", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  repo.commit("files");
  // The submodule entry goes straight into the index, under a name that ends in .go like a source
  // file.
  repo.git({"update-index", "--add", "--cacheinfo", "160000," + repo.head() + ",module.go"});
  repo.git({"commit", "-q", "-m", "with a submodule entry"});  // add -A would drop it again
  const std::string tip = repo.head();
  ASSERT_NE(repo.git({"ls-tree", tip, "module.go"}).find("160000 commit"), std::string::npos);
  ASSERT_NE(repo.git({"ls-tree", tip, "run.py"}).find("100755"), std::string::npos);

  // Skipped is 5: big.js, nul.py, bad.go and the two files in excluded folders. The link, the
  // submodule entry and the non-candidates count nowhere. The unresolved import is os in ok.py;
  // the edges are edge.js to small.ts and run.py to ok.py.
  EXPECT_EQ(graphOf(run(tip)),
            "{\"Nodes\":{"
            "\"edge.js\":{\"Files\":[\"edge.js\"],\"Imports\":[\"small.ts\"],\"Users\":[],"
            "\"Cycle\":0},"
            "\"ok.py\":{\"Files\":[\"ok.py\"],\"Imports\":[],\"Users\":[\"run.py\"],\"Cycle\":0},"
            "\"run.py\":{\"Files\":[\"run.py\"],\"Imports\":[\"ok.py\"],\"Users\":[],\"Cycle\":0},"
            "\"small.ts\":{\"Files\":[\"small.ts\"],\"Imports\":[],\"Users\":[\"edge.js\"],"
            "\"Cycle\":0}},"
            "\"Skipped\":5,\"Unresolved\":1,\"Edges\":2,\"Components\":0}");
}

TEST_F(Dependencies, GoPackagesThroughTheirModule) {
  repo.write("go.mod", "\n// the module\nmodule \"example.com/app\" // quoted\n\ngo 1.21\n");
  repo.write("sub/go.mod", "go 1.21\n");  // declares no module: the root's applies
  repo.write("main.go",
             "package main\n\nimport (\n\t\"fmt\"\n\tp \"example.com/app/sub/pkg\"\n)\n");
  repo.write("sub/pkg/a.go", "package pkg\nimport \"example.com/app/lib\"\n");
  repo.write("sub/pkg/b.go", "package pkg\nimport _ \"example.com/app/lib\"\n");
  repo.write("lib/lib.go", "package lib\n");
  // Both files of sub/pkg import lib, yet that makes one edge, as edges join folders. The other
  // runs from main.go's folder, shown as ./, to sub/pkg; fmt is the unresolved import.
  EXPECT_EQ(graphOf(run(repo.commit("go"))),
            "{\"Nodes\":{"
            "\"./\":{\"Files\":[\"main.go\"],\"Imports\":[\"sub/pkg/\"],\"Users\":[],"
            "\"Cycle\":0},"
            "\"lib/\":{\"Files\":[\"lib/lib.go\"],\"Imports\":[],\"Users\":[\"sub/pkg/\"],"
            "\"Cycle\":0},"
            "\"sub/pkg/\":{\"Files\":[\"sub/pkg/a.go\",\"sub/pkg/b.go\"],\"Imports\":[\"lib/\"],"
            "\"Users\":[\"./\"],\"Cycle\":0}},"
            "\"Skipped\":0,\"Unresolved\":1,\"Edges\":2,\"Components\":0}");
}

TEST_F(Dependencies, HostileSourcesAreParsedAsFarAsTheyGoOrSkipped) {
  repo.write("open.go", "package p\nimport \"a\"\n/* never closed");
  // The require sits behind 200000 open parentheses, and the edge to bad.py shows that it is still
  // found.
  repo.write("deep.ts", std::string(200000, '(') + " require('./bad.py')");
  repo.write("bad.py", "import \xff\xfe\n\"\"\"never closed\nimport hidden\n");
  repo.write("quote.js", "import './deep\n");
  // open.go is the one skipped file and has no node, while quote.js keeps its node but gains no
  // import from the unclosed string.
  EXPECT_EQ(graphOf(run(repo.commit("hostile"))),
            "{\"Nodes\":{"
            "\"bad.py\":{\"Files\":[\"bad.py\"],\"Imports\":[],\"Users\":[\"deep.ts\"],"
            "\"Cycle\":0},"
            "\"deep.ts\":{\"Files\":[\"deep.ts\"],\"Imports\":[\"bad.py\"],\"Users\":[],"
            "\"Cycle\":0},"
            "\"quote.js\":{\"Files\":[\"quote.js\"],\"Imports\":[],\"Users\":[],\"Cycle\":0}},"
            "\"Skipped\":1,\"Unresolved\":1,\"Edges\":1,\"Components\":0}");
}

TEST_F(Dependencies, RepositoryWithoutSources) {
  repo.write("README.md", "# nothing to import\n");
  EXPECT_EQ(graphOf(run(repo.commit("docs"))),
            "{\"Nodes\":{},\"Skipped\":0,\"Unresolved\":0,\"Edges\":0,\"Components\":0}");
  repo.write("vendor/a.go", "package a\n");
  // The vendored file counts as skipped but makes no node, unlike README.md, which isn't counted
  // at all.
  EXPECT_EQ(graphOf(run(repo.commit("vendored"))),
            "{\"Nodes\":{},\"Skipped\":1,\"Unresolved\":0,\"Edges\":0,\"Components\":0}");
}

TEST_F(Dependencies, RefusesAnythingButAFullCommitId) {
  repo.write("a.ts", "import './b'\n");
  const std::string tip = repo.commit("a");
  // Git itself would resolve the first two, but the command refuses them just as it does an empty
  // id.
  for (const std::string& commit : {std::string("HEAD"), tip.substr(0, 12), std::string()}) {
    const Ran ran = run(commit);
    EXPECT_EQ(ran.status, 1) << commit;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "Invalid object\n");
  }
  // Forty hex digits have the right form but name no object here. The exact error text isn't
  // pinned, just that there is some.
  const Ran unknown = run(std::string(40, 'a'));
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err, "");
}

// A header matches when it is the id, blob and the size with single spaces between. The wrong ones
// cover a missing object, another size or id, extra or absent fields and a doubled space.
TEST(DependencyBatch, HeaderMustNameTheListedObjectAndSize) {
  const std::string id(40, 'a');
  EXPECT_TRUE(batchHeaderMatches(id + " blob 12", id, 12));
  const std::string wrong[] = {
      id + " missing", id + " blob 13", std::string(40, 'b') + " blob 12",
      id + " blob 12 extra", id + " blob  12", id + " blob", "", " blob 12", id + "  12",
  };
  for (const std::string& header : wrong)
    EXPECT_FALSE(batchHeaderMatches(header, id, 12)) << header;
}

}  // namespace
