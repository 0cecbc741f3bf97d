// Import specifiers of Go, Python and JavaScript/TypeScript sources, and the
// files that take part at all.

#include "go_imports.h"
#include "import_parsers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// An empty list and no list differ: Names{} is a file that parses and imports nothing, nullopt a
// file that does not parse.
struct GoCase {
  const char* what;
  std::string source;
  std::optional<Names> expected;  // none: the file cannot be parsed
};

TEST(ImportParsers, GoImportClauses) {
  // Reading stops at the first token that starts no import, so the garbage after func does no
  // harm. A comment opened before that token is still scanned, which is why one left open after
  // the imports fails the file. In the escapes row the expected text is split before A, since A
  // would otherwise be read as a further hex digit of \xA9.
  const GoCase cases[] = {
      {"single with blank name", "package api\nimport _ \"duzez/core\"\n// api revision 1\n",
       Names{"duzez/core"}},
      {"group with aliases",
       "package main\n\nimport (\n\t\"fmt\"\n\tf \"a/b\"\n\t. \"dot\"\n\t_ \"blank\"\n)\n\n"
       "func main() {}\n",
       Names{"fmt", "a/b", "dot", "blank"}},
      {"explicit semicolons", "package p; import \"a\"; import (\"b\"; \"c\")",
       Names{"a", "b", "c"}},
      {"empty group", "package p\nimport ()\nvar x = 1\n", Names{}},
      {"no imports", "package p\n\nfunc f() {}\n", Names{}},
      {"raw literal drops carriage returns", "package p\nimport `raw/\r path`\n",
       Names{"raw/ path"}},
      {"escapes unquoted", "package p\nimport \"\\x61\\u00e9\\101\\U0001F600\\t\"\n",
       Names{"a\xC3\xA9" "A\xF0\x9F\x98\x80\t"}},
      {"literals that do not unquote are left out",
       "package p\nimport (\n\"\\q\"\n\"\\'\"\n\"\\uD800\"\n\"\\400\"\n\"\\x4\"\n\"ok\"\n)\n",
       Names{"ok"}},
      {"comments everywhere",
       "// header\n/* block\n */package p /* x */\nimport (\n// \"commented\"\n\"real\" // tail\n"
       "/* \"also not\" */)\n",
       Names{"real"}},
      {"block comment with a line break ends the line", "package p/*\n*/import \"a\"\n",
       Names{"a"}},
      {"nothing after the imports is read",
       "package p\nimport \"a\"\nfunc (( {{{ \" `\n\xff\nimport \"late\"\n", Names{"a"}},
      {"byte order mark at the start", "\xEF\xBB\xBFpackage p\nimport \"a\"\n", Names{"a"}},
      {"non-ASCII identifiers", "package p\nimport \xC3\xA9t\xC3\xA9 \"x\"\n", Names{"x"}},
      {"empty file", "", std::nullopt},
      {"no package clause", "import \"a\"\n", std::nullopt},
      {"package without a name", "package\nimport \"a\"\n", std::nullopt},
      {"keyword as package name", "package func\n", std::nullopt},
      {"two clauses on one line", "package p import \"a\"\n", std::nullopt},
      {"missing import path", "package p\nimport a\n", std::nullopt},
      {"number as import path", "package p\nimport 42\n", std::nullopt},
      {"rune as import path", "package p\nimport 'a'\n", std::nullopt},
      {"two paths in one import", "package p\nimport \"a\" \"b\"\n", std::nullopt},
      {"keyword as import name", "package p\nimport func \"a\"\n", std::nullopt},
      {"group never closed", "package p\nimport (\n\"a\"\n", std::nullopt},
      {"string never closed", "package p\nimport \"abc\n", std::nullopt},
      {"string at the end of input", "package p\nimport \"abc\\", std::nullopt},
      {"raw string never closed", "package p\nimport `abc", std::nullopt},
      {"comment never closed before the imports", "package p /* x", std::nullopt},
      {"comment never closed after the imports", "package p\nimport \"a\"\n/* x", std::nullopt},
      {"invalid UTF-8 in a path", "package p\nimport \"\xff\"\n", std::nullopt},
      {"invalid UTF-8 in a comment", "package p // \xC0\x80\nimport \"a\"\n", std::nullopt},
      {"byte order mark inside", "package p\nimport \xEF\xBB\xBF\"a\"\n", std::nullopt},
      {"character that is not Go", "package p\nimport $ \"a\"\n", std::nullopt},
  };
  for (const GoCase& c : cases) EXPECT_EQ(goImports(c.source), c.expected) << c.what;
}

// Unlike GoCase there is no failing outcome: the Python and script readers return what they
// recognise and pass over the rest.
struct LinesCase {
  const char* what;
  std::string source;
  Names expected;
};

// The source is taken line by line, which is why a spread import gives only the names on its first
// line. from m import a is reported as m:a, a plain import as the module alone, and aliases are
// dropped.
TEST(ImportParsers, PythonLines) {
  // An odd number of triple quotes on a line opens a block that runs through the line with the
  // next such quote. A docstring closed on its own line has two and opens nothing. In the row
  // where both kinds are odd, the block must end at the ''' line for y to be found; waiting for
  // double quotes would lose it.
  const LinesCase cases[] = {
      {"plain", "import os\n", {"os"}},
      {"several with alias", "import os, sys as s\n", {"os", "sys"}},
      {"dotted alias gives the module", "import a.b as c", {"a.b"}},
      {"relative member", "from . import data\n", {".:data"}},
      {"parenthesised on one line", "from ..pkg.mod import (x, y as z)\n",
       {"..pkg.mod:x", "..pkg.mod:y"}},
      {"star", "from m import *", {"m:*"}},
      {"indented, tabs and a comment", "  from\tm  import a # , b\n", {"m:a"}},
      {"only the first line of a spread import", "from m import (a,\n    b)\n", {"m:a"}},
      {"triple quotes open a block",
       "x = \"\"\"doc\nimport hidden\n\"\"\"\nimport shown\n", {"shown"}},
      {"a closed docstring opens nothing", "\"\"\"doc\"\"\"\nimport a\n", {"a"}},
      {"single quotes win when both are odd",
       "s = \"\"\" '''\nimport x\n'''\nimport y\n", {"y"}},
      {"the closing line is skipped too", "'''\ndoc\n''' ; import no\nimport yes\n", {"yes"}},
      {"comment and near misses",
       "#import x\nimportlib.reload(x)\nimport\nfrom x import\nfromx import y\n"
       "from x  import  \nfrom a-b import c\n",
       {}},
      {"carriage returns", "import a\r\nfrom b import c\r\n", {"a", "b:c"}},
      {"empty pieces dropped", "import a,, b,\n", {"a", "b"}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(pythonImports(c.source), c.expected) << c.what;
}

// A name is a quoted literal right after import or from, or after an opening bracket that follows
// import or require. Words inside strings, comments and templates do not count.
TEST(ImportParsers, ScriptTokens) {
  // The digit row shows where words begin: x1from is a single word and no import, while in 1from
  // the digit stands apart and leaves the word from. An unclosed quote gives no name and ends at
  // the line break, so the next line is read normally, whereas an unclosed comment or template
  // swallows the rest.
  const LinesCase cases[] = {
      {"named import", "import {render} from './view'\nexport const version = 1\n", {"./view"}},
      {"side-effect import", "import './store'\n", {"./store"}},
      {"require call", "const x = require(\"./a\")", {"./a"}},
      {"dynamic import", "await import('./lazy')", {"./lazy"}},
      {"spaces and comments between tokens",
       "require ( \"./spaced\" ); import /* c */ (\n'./late')", {"./spaced", "./late"}},
      {"back-quoted never", "require(`./tpl`); import(`./t`); import `x`", {}},
      {"commented out",
       "// import './no'\n/* import \"./no2\" */ import \"./yes\"", {"./yes"}},
      {"re-exports", "export * from \"./all\"; export {a} from './a'", {"./all", "./a"}},
      {"default and named", "import x, {y as z} from \"pkg\"", {"pkg"}},
      {"type import", "import type { T } from './types'", {"./types"}},
      {"other calls and strings", "const s = \"from\"; f(\"./not\"); myrequire('./b')", {}},
      {"escapes kept as written", "import 'a\\'b'", {"a\\'b"}},
      {"empty literal", "import \"\"", {""}},
      {"duplicates kept", "import './a'\nimport './a'\n", {"./a", "./a"}},
      {"unterminated literal ends at the line",
       "import './open\nimport './next'\n", {"./next"}},
      {"unterminated comment", "import './a' /* import './b'", {"./a"}},
      {"unterminated template", "import './a'; `import './b'", {"./a"}},
      {"template spanning lines", "`\nimport './no'\n`; import './yes'", {"./yes"}},
      {"digits are tokens of their own", "x1from './a'; 1from './b'", {"./b"}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(scriptImports(c.source), c.expected) << c.what;
}

// Millions of bytes in each shape make repeated rescanning or recursion per bracket show up as a
// hang or a crash. No time is measured here; only the results are checked.
TEST(ImportParsers, HostileSourcesEndQuickly) {
  const std::string line(2000000, 'a');
  const std::string parens(1000000, '(');
  // The lone single quotes between the groups never form a triple, so only the 300001
  // double-quoted groups count.
  const std::string quotes = [] {
    std::string s;
    for (int i = 0; i < 300001; ++i) s += "\"\"\"'";  // odd: opens a block
    return s;
  }();
  // Bytes that form no valid UTF-8, among them an overlong form and an encoded surrogate.
  const std::string invalid = "\xff\xfe\xC0\x80\xED\xA0\x80";

  EXPECT_EQ(goImports("package p\nimport \"" + line), std::nullopt);
  // The first bracket already ends the import section, so the million brackets are not parsed.
  // Inside an import group the same bracket is an error.
  EXPECT_EQ(goImports("package p\nimport \"a\"\n" + parens + line), Names{"a"});
  EXPECT_EQ(goImports("package p\nimport (" + parens), std::nullopt);
  EXPECT_EQ(goImports("package p\nimport \"" + invalid + "\""), std::nullopt);

  EXPECT_EQ(pythonImports("import a\n" + line + "\nimport b"), (Names{"a", "b"}));
  // The block opened on the first line never closes, so the import after it stays hidden.
  EXPECT_EQ(pythonImports(quotes + "\nimport a"), Names{});
  // The Python and script readers hand invalid bytes on unchanged, where the Go reader rejects the
  // file.
  EXPECT_EQ(pythonImports("import " + invalid + "\n" + parens), Names{invalid});

  EXPECT_EQ(scriptImports("import './a'" + parens + line), Names{"./a"});
  EXPECT_EQ(scriptImports("import \"" + line), Names{});
  EXPECT_EQ(scriptImports("import '" + invalid + "'"), Names{invalid});
  // Brackets need not balance for a later require to be found.
  EXPECT_EQ(scriptImports(parens + "require('./deep')"), Names{"./deep"});
}

TEST(ImportParsers, ParserByExtensionAndGoFailure) {
  EXPECT_EQ(parseImports("a/b.go", "package b\nimport \"x\"\n"), Names{"x"});
  // A script in a .go file has no package clause, and the Go reader's failure comes through as
  // nullopt, not as an empty list.
  EXPECT_EQ(parseImports("a/b.go", "import './x'"), std::nullopt);
  EXPECT_EQ(parseImports("a/b.py", "import x"), Names{"x"});
  for (const char* file : {"a.js", "a.ts", "a.jsx", "a.tsx"})
    EXPECT_EQ(parseImports(file, "import './x'"), Names{"./x"}) << file;
}

TEST(ImportParsers, CandidatesAndExcludedFolders) {
  // The ending of the last path part decides, so x.y.ts and .hidden.py count. go.mod is accepted
  // by its whole file name, in whichever folder it lies.
  for (const char* path : {"a.go", "d/a.py", "a.js", "a.ts", "a.jsx", "a.tsx", "go.mod",
                           "sub/go.mod", "x.y.ts", ".hidden.py"})
    EXPECT_TRUE(supported(path)) << path;
  // Endings are matched with their case, and an ending on a folder (dir.py/readme) does not carry
  // over to the file inside.
  for (const char* path : {"A.GO", "a.Py", "a.JS", "a.mjs", "a.d", "go.mod.bak", "my.go.mod",
                           "go.sum", "gomod", "dir.py/readme", "a.ts/"})
    EXPECT_FALSE(supported(path)) << path;
  // A path is excluded when one whole part equals an excluded name, at whatever depth, and even
  // when that part is the entire path.
  for (const char* path : {"vendor/a.go", "x/node_modules/y/z.js", ".venv/lib/a.py",
                           "p/__pycache__/a.py", "node_modules"})
    EXPECT_TRUE(excluded(path)) << path;
  // Parts that only contain or resemble such a name stay included: vendors, my_vendor and venv
  // without its dot.
  for (const char* path : {"vendors/a.go", "my_vendor/a.go", "node_modules2/a.js", "venv/a.py",
                           "a/vendor.go"})
    EXPECT_FALSE(excluded(path)) << path;
}

}  // namespace
