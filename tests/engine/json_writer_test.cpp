/*
 * Fixes the exact bytes of the JSON that JsonWriter, encode and progressLine produce. Single texts
 * go through JsonWriter into a string, which shows the escaping on its own. Whole results go
 * through encode, where key order, null against empty lists and nested records are compared as
 * literal text. A changed key, order or space therefore fails here even if the JSON would still
 * parse to the same data.
 */
#include "json_writer.h"
#include "result.h"

#include <gtest/gtest.h>

namespace {

std::string escaped(std::string_view value) {
  std::string out;
  JsonWriter(out).text(value);
  return out;
}

struct EscapeCase {
  std::string input;
  std::string expected;
};

TEST(JsonWriter, EscapesTextsByTheOneRule) {
  const EscapeCase cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"<a>&", "\"\\u003ca\\u003e\\u0026\""},
      {"\u2028\u2029", "\"\\u2028\\u2029\""},
      {"日本語 é", "\"日本語 é\""},
      {"\xe9t\xe9", "\"\\ufffdt\\ufffd\""},              // Latin-1 bytes
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                // overlong
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},     // surrogate
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // above U+10FFFF
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},                // cut short
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},      // emoji stays raw
      {"\x7f", "\"\x7f\""},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped(c.input), c.expected) << c.input;
}

TEST(JsonWriter, EmptyResultHasEveryKeyInOrder) {
  Result result;
  result.Root = "/r";
  EXPECT_EQ(encode(result),
            "{\"Graph\":null,\"Blame\":null,\"Revisions\":null,\"Working\":null,\"Root\":\"/r\","
            "\"Branch\":\"\",\"Tip\":\"\",\"Text\":\"\",\"Branches\":[],\"Timeline\":[],"
            "\"Commits\":[],\"Files\":[],\"Shallow\":false}");
}

TEST(JsonWriter, NestedRecordsAndSortedNodeKeys) {
  Result result;
  result.Commits.push_back({"h", "A <a@x>", "m", "", -5, {{"p", "o", 1, 2}}});
  result.Commits.push_back({"g", "B", "n", "h", 7, {}});
  result.Files.push_back({"f", "i", 3, -1});
  // A Blame that is set but empty must be written as [], while one left unset is null, as in the
  // empty result above.
  result.Blame = std::vector<Attribution>{};
  tessary::Graph graph;
  // web/ is put in before api/, so finding api/ first in the output shows that the keys are
  // sorted.
  graph.Nodes["web/"] = {{"web/a.ts"}, {}, {"api/"}, 1};
  graph.Nodes["api/"] = {{}, {"web/"}, {}, 0};
  graph.Edges = 1;
  result.Graph = graph;
  const std::string json = encode(result);
  EXPECT_NE(json.find("\"Commits\":[{\"Hash\":\"h\",\"Author\":\"A \\u003ca@x\\u003e\",\"Message\":"
                      "\"m\",\"Parents\":\"\",\"Date\":-5,\"Changes\":[{\"Path\":\"p\",\"Old\":\"o\","
                      "\"Add\":1,\"Del\":2}]},{\"Hash\":\"g\",\"Author\":\"B\",\"Message\":\"n\","
                      "\"Parents\":\"h\",\"Date\":7,\"Changes\":[]}]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Files\":[{\"Path\":\"f\",\"ID\":\"i\",\"Size\":3,\"Lines\":-1}]"),
            std::string::npos);
  EXPECT_NE(json.find("\"Blame\":[]"), std::string::npos);
  // rfind with position 0 can match only at the start, so this checks a prefix without searching
  // the rest.
  EXPECT_EQ(json.rfind("{\"Graph\":{\"Nodes\":{\"api/\":{\"Files\":[],\"Imports\":[\"web/\"],"
                       "\"Users\":[],\"Cycle\":0},\"web/\":{",
                       0),
            0u)
      << json;
}

TEST(JsonWriter, ProgressLineIsCompactWithRawEllipsis) {
  // The line break at the end is part of the record, and the ellipsis stays as its three UTF-8
  // bytes.
  EXPECT_EQ(progressLine("Reading commit history…"),
            "{\"progress\":\"Reading commit history\xe2\x80\xa6\"}\n");
}

}  // namespace
