// The values the records derive from their fields.
#include "core/records.h"

#include <gtest/gtest.h>

namespace {

TEST(Records, FileLanguageFollowsTheLowerCasedExtension) {
  // Only the part after the last dot of the file name counts: "a.tar.gz" gives GZ, while the dot
  // in the folder "v1.2" is ignored. An extension without a name of its own is shown in upper
  // case.
  const std::pair<const char*, const char*> cases[] = {
      {"README", "Other"},     {"src/App.PY", "Python"}, {"lib/x.tsx", "TSX"},  {"a.tar.gz", "GZ"},
      {"x.h", "H"},            {"Main.Java", "JAVA"},    {"a.cpp", "C++"},      {"v1.2/Makefile", "Other"},
      {"web/index.ts", "TypeScript"}, {"trailing.", "Other"},
  };
  for (const auto& [path, language] : cases)
    EXPECT_EQ((File{path, "id", 0, 0}.language()), language) << path;
}

TEST(Records, RevisionLabelAndCommitDelta) {
  const std::pair<const char*, const char*> labels[] = {
      {"A", "Added"}, {"M", "Modified"}, {"D", "Deleted"}, {"R", "Renamed"},
      {"C", "Copied"}, {"T", "Type changed"}, {"X", "X"}, {"", ""},
  };
  for (const auto& [kind, label] : labels) {
    Revision revision;
    revision.Kind = kind;
    EXPECT_EQ(revision.label(), label) << kind;
  }
  Commit commit;
  EXPECT_EQ(commit.delta(), 0);
  commit.Changes = {{"a", "", 10, 4}, {"b", "a", 0, 9}};
  // Added minus deleted lines over both changes: (10 - 4) + (0 - 9) = -3.
  EXPECT_EQ(commit.delta(), -3);
  commit.Date = 0;
  EXPECT_EQ(commit.day(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
  commit.Date = 1703202000;  // an instant, never rounded to its day
  EXPECT_EQ(commit.day().toSecsSinceEpoch(), 1703202000);
}

TEST(Records, ImpactedWalksImportersBreadthFirst) {
  const auto graph = [](std::initializer_list<std::pair<const char*, QStringList>> users) {
    ModuleGraph g;
    // The list given for each id holds the modules that import it, so the walk goes from a module
    // to its users.
    for (const auto& [id, list] : users) g.Nodes.insert(id, ModuleNode{{QString(id) + ".go"}, {}, list, 0});
    return g;
  };
  struct Case {
    ModuleGraph graph;
    QString id;
    QStringList impacted;
  };
  // The starting module is left out even when a cycle leads back to it, "d" is listed once though
  // "b" and "c" both reach it, and "ghost" is listed although it has no node.
  const Case cases[] = {
      {graph({{"a", {}}}), "missing", {}},
      {graph({{"a", {"b"}}, {"b", {"a"}}}), "a", {"b"}},
      {graph({{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}), "a", {"b", "c", "d"}},
      {graph({{"a", {"b"}}, {"b", {"ghost"}}}), "a", {"b", "ghost"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.graph.impacted(c.id), c.impacted) << c.id.toStdString();
  const QHash<QString, QString> byPath = cases[2].graph.byPath();
  EXPECT_EQ(byPath.size(), 4);
  // Each node was given one file named after its id, so four modules give four paths.
  EXPECT_EQ(byPath.value("c.go"), "c");
}

}  // namespace
