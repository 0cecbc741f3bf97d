/*
 * Checks how HotspotOptions filters, sorts and peaks the paths of a commit history. The tests
 * build small reports in memory, wrap each in an Index, call evaluate with the same report's
 * commits, and compare the outcome with values worked out by hand. Several tests are tables of
 * cases whose name or input is printed on failure, so a broken row can be found without a
 * debugger. The last test covers option equality and the empty optional that a cancelled task
 * yields.
 */
#include "core/hotspots.h"

#include "pinned.h"
#include "records_build.h"

#include <gtest/gtest.h>

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

Report reportOf(const QList<Commit>& commits) {
  Report report;
  report.Commits = commits;
  return report;
}

QList<Commit> oneCommitPerPath(const QStringList& paths) {
  QList<Change> changes;
  for (const QString& path : paths) changes.append(change(path));
  return {commit("c", 100, changes)};
}

// A missing result is recorded as a failure and replaced by a default one, so a table-driven test
// goes on to its next case instead of throwing from value().
HotspotResult evaluated(const HotspotOptions& options, const Report& report) {
  const Index index(report);
  const std::optional<HotspotResult> result = options.evaluate(index, report.Commits);
  EXPECT_TRUE(result.has_value());
  return result.value_or(HotspotResult{});
}

TEST(Hotspots, DefaultOptionsGiveTheIndexRanking) {
  const Report report = reportOf({
      commit("c3", 300, {change("b"), change("a")}),
      commit("c2", 200, {change("b"), change("c")}),
      commit("c1", 100, {change("c"), change("d")}),
  });
  const Index index(report);
  const HotspotResult result = HotspotOptions().evaluate(index, report.Commits).value();
  EXPECT_EQ(result.paths, index.rankedPaths);
  EXPECT_EQ(result.stats.keys().size(), index.stats.size());
  EXPECT_EQ(result.peak, 2);
  // With no commits the peak is 1, not 0; the cutoff past every commit in the Period test expects
  // the same floor.
  EXPECT_EQ(HotspotOptions().evaluate(Index(Report{}), {}).value().peak, 1);
  EXPECT_TRUE(result.options == HotspotOptions());
}

TEST(Hotspots, Period) {
  const Report report = reportOf({
      commit("c3", 300, {change("a")}),
      commit("c2", 200, {change("a"), change("b")}),
      commit("c1", 199, {change("c")}),
  });
  struct Case {
    qint64 cutoff;
    QStringList paths;
    qint64 peak;
  };
  // The cutoff is inclusive: 200 keeps the commit dated 200, so a has two commits and b one, while
  // 201 leaves only c3. At 301 nothing is left, yet the peak stays 1.
  for (const Case& c : QList<Case>{{200, {"a", "b"}, 2}, {201, {"a"}, 1}, {301, {}, 1}}) {
    HotspotOptions options;
    options.cutoff = QDateTime::fromSecsSinceEpoch(c.cutoff, Qt::UTC);
    const HotspotResult result = evaluated(options, report);
    EXPECT_EQ(result.paths, c.paths) << c.cutoff;
    EXPECT_EQ(result.peak, c.peak) << c.cutoff;
    EXPECT_EQ(result.stats.size(), c.paths.size()) << c.cutoff;
  }
}

TEST(Hotspots, Filters) {
  struct Case {
    const char* name;
    HotspotOptions options;
    QStringList kept;
    QStringList dropped;
  };
  const auto with = [](auto set) {
    HotspotOptions options;
    set(options);
    return options;
  };
  // The near misses pin each rule: dir matches only at the start and minds case, ext needs the dot
  // and minds case, name ignores case. The tests filter drops contest/a.c and latest.md for
  // containing "test", but keeps spectrum.c although it begins with "spec".
  const QList<Case> cases = {
      {"dir",
       with([](HotspotOptions& o) { o.dir = "src/"; }),
       {"src/a.c"},
       {"Src/a.c", "lib/src/a.c"}},
      {"ext", with([](HotspotOptions& o) { o.ext = "c"; }), {"a.c"}, {"a.C", "abc", "a.cc"}},
      {"double ext", with([](HotspotOptions& o) { o.ext = "tar.gz"; }), {"x.tar.gz"}, {"x.gz"}},
      {"name", with([](HotspotOptions& o) { o.name = "READ"; }), {"docs/readme.md"}, {"docs/a.md"}},
      {"tests",
       with([](HotspotOptions& o) { o.tests = true; }),
       {"spectrum.c"},
       {"test/a.c", "a_test.c", "latest.md", "web/a.spec.ts", "contest/a.c", "Tests/B.c"}},
      {"generated",
       with([](HotspotOptions& o) { o.generated = true; }),
       {"vendor.c"},
       {"vendor/x/a.c", "web/node_modules/b.js", "app.min.js", "dist/bundle.js", "redist/a.c",
        "package-lock.json", "api.Generated.ts"}},
  };
  for (const Case& c : cases) {
    const HotspotResult result =
        evaluated(c.options, reportOf(oneCommitPerPath(c.kept + c.dropped)));
    EXPECT_EQ(result.paths, c.kept) << c.name;
  }
}

TEST(Hotspots, SortColumnsAndDirection) {
  // Stats: a: 1 commit +9 -0 newest 100; b: 2 commits +1 -1 by two authors, newest 300;
  // c: 2 commits +1 -8, newest 200.
  const Report report = reportOf({
      commit("c4", 300, {change("b", 0, 1)}, "bob"),
      commit("c3", 200, {change("c", 1, 0)}),
      commit("c2", 150, {change("b", 1, 0), change("c", 0, 8)}),
      commit("c1", 100, {change("a", 9, 0)}),
  });
  struct Case {
    qint64 sort;
    bool reverse;
    QStringList paths;
  };
  // The reversed rows show that ties are not flipped: by commits, b and c both have 2 and stay b,
  // c while a moves to the front. In column 3, a (9+0) and c (1+8) tie at 9 and fall back to path
  // order.
  const QList<Case> cases = {
      {0, false, {"b", "c", "a"}}, {0, true, {"a", "b", "c"}},  {1, false, {"a", "b", "c"}},
      {1, true, {"b", "c", "a"}},  {2, false, {"c", "b", "a"}}, {3, false, {"a", "c", "b"}},
      {4, false, {"b", "a", "c"}}, {5, false, {"b", "c", "a"}}, {5, true, {"a", "c", "b"}},
  };
  for (const Case& c : cases) {
    HotspotOptions options;
    options.sort = c.sort;
    options.reverse = c.reverse;
    const HotspotResult result = evaluated(options, report);
    EXPECT_EQ(result.paths, c.paths) << c.sort << " " << c.reverse;
    EXPECT_EQ(result.peak, 2) << c.sort;  // always commits
  }
}

TEST(Hotspots, EqualityAndCancellation) {
  HotspotOptions a;
  HotspotOptions b;
  EXPECT_TRUE(a == b);
  b.name = "x";
  EXPECT_FALSE(a == b);
  // Copying a back clears the name, so the cutoff alone must make the two differ, even when it is
  // second 0 of the epoch.
  b = a;
  b.cutoff = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
  EXPECT_FALSE(a == b);

  const Report report = reportOf(oneCommitPerPath({"a"}));
  const Task cancelled;
  cancelled.cancel();
  // The default options and those with a cutoff are both tried, since each must give up when the
  // task was cancelled beforehand.
  EXPECT_FALSE(a.evaluate(Index(report), report.Commits, cancelled).has_value());
  EXPECT_FALSE(b.evaluate(Index(report), report.Commits, cancelled).has_value());
}

}  // namespace
