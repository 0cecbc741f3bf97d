/*
 * Builds small commit histories in memory and checks which paths related() couples to a given one,
 * with what figures and in what order. Lists of path names become changes, then commits, then a
 * Report whose Index goes to rows(), which fills in default limits and calls related(). Several
 * tests start from kBase and vary one limit or one extra commit against it. The last test needs no
 * index: it formats ready-made rows with figures().
 */
#include "core/coupling.h"

#include "core/period.h"
#include "records_build.h"

#include <gtest/gtest.h>

namespace {

QList<Change> changes(const QStringList& paths) {
  QList<Change> list;
  for (const QString& path : paths) list.append(change(path));
  return list;
}

Index indexOf(const QList<Commit>& commits) {
  Report report;
  report.Commits = commits;
  return Index(report);
}

Index indexOf(const QList<QStringList>& commits) {
  QList<Commit> list;
  // Dates rise by one second from 1000 and double as ids, so no two commits of a history share
  // either.
  qint64 date = 1000;
  for (const QStringList& paths : commits) {
    list.append(commit(QString::number(date), date, changes(paths)));
    ++date;
  }
  return indexOf(list);
}

QList<Coupled> rows(const QString& path, const Index& index, qint64 minimum = 3,
                    bool skipRoot = false, qint64 maximum = 50,
                    const QDateTime& cutoff = distantPast()) {
  return related(path, index, minimum, maximum, skipRoot, cutoff);
}

// a: 4 commits, b in 3 of them, b: 6 commits in all.
const QList<QStringList> kBase = {{"a", "b"}, {"a", "b"}, {"a", "b"}, {"a"}, {"b"}, {"b"}, {"b"}};

TEST(Coupling, SharedConfidenceAndJaccard) {
  const Index index = indexOf(kBase);
  const QList<Coupled> found = rows("a", index);
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].path, "b");
  EXPECT_EQ(found[0].shared, 3);
  EXPECT_DOUBLE_EQ(found[0].confidence, 0.75);
  // Commits with a or b, the shared ones counted once: 4 + 6 - 3 = 7.
  EXPECT_DOUBLE_EQ(found[0].jaccard, 3.0 / 7.0);
  EXPECT_TRUE(rows("a", index, 4).isEmpty());
}

TEST(Coupling, PathsWithoutRows) {
  const QStringList paths = {"src/a.c", "vendor/x.c", "web/node_modules/y.js", "a"};
  const Index index = indexOf(QList<QStringList>{paths, paths, paths});
  for (const QString path : {"", "src/", "vendor/x.c", "web/node_modules/y.js", "missing"})
    EXPECT_TRUE(rows(path, index, 1).isEmpty()) << path.toStdString();
  const QList<Coupled> ofA = rows("a", index, 1);
  ASSERT_EQ(ofA.size(), 1);  // vendored paths are never rows
  EXPECT_EQ(ofA[0].path, "src/a.c");
}

TEST(Coupling, WhichCommitsCount) {
  struct Case {
    const char* name;
    Commit extra;
    bool skipRoot;
    qint64 shared;  // 3 when the extra commit is ignored, 4 when it counts
    qint64 own;
  };
  // With f0 to f47 added this makes 2 + 48 = 50 changes, exactly the maximum passed below; f48
  // makes 51.
  QList<Change> many = changes({"a", "b"});
  for (int i = 0; i < 48; ++i) many.append(change(QString("f%1").arg(i)));
  QList<Change> tooMany = many;
  tooMany.append(change("f48"));
  const QList<Case> cases = {
      {"merge", commit("m", 9000, changes({"a", "b"}), "ann", "p q"), false, 3, 4},
      {"root", commit("r", 9000, changes({"a", "b"}), "ann", ""), false, 4, 5},
      {"root skipped", commit("r", 9000, changes({"a", "b"}), "ann", ""), true, 3, 4},
      {"exactly maximum", commit("x", 9000, many), false, 4, 5},
      {"over maximum", commit("x", 9000, tooMany), false, 3, 4},
      {"before the cutoff", commit("x", 499, changes({"a", "b"})), false, 3, 4},
      {"at the cutoff", commit("x", 500, changes({"a", "b"})), false, 4, 5},
  };
  for (const Case& c : cases) {
    QList<Commit> list{c.extra};
    // The base commits are dated 1000 to 1006, well after the cutoff of 500, so the cutoff decides
    // about the extra commit alone.
    qint64 date = 1000;
    for (const QStringList& paths : kBase) {
      list.append(commit(QString::number(date), date, changes(paths)));
      ++date;
    }
    const QList<Coupled> found =
        rows("a", indexOf(list), 1, c.skipRoot, 50, QDateTime::fromSecsSinceEpoch(500, Qt::UTC));
    ASSERT_FALSE(found.isEmpty()) << c.name;
    EXPECT_EQ(found[0].path, "b") << c.name;
    EXPECT_EQ(found[0].shared, c.shared) << c.name;
    // An ignored extra commit leaves 3 / 4; one that counts is in both numbers and gives 4 / 5.
    EXPECT_DOUBLE_EQ(found[0].confidence, double(c.shared) / double(c.own)) << c.name;
    // b qualifies in shared + 3 commits of its own.
    EXPECT_DOUBLE_EQ(found[0].jaccard, double(c.shared) / double(c.own + 3)) << c.name;
  }
}

TEST(Coupling, EqualSharedInTextOrder) {
  const Index index =
      indexOf(QList<QStringList>{{"a", "c", "b"}, {"a", "c", "b"}, {"b"}, {"b"}, {"b"}});
  // b is in 5 commits and c in 2, and both share 2 with a. Their similarities are 2 / 5 and 2 / 2,
  // so sorting by similarity would put c first.
  const QList<Coupled> found = rows("a", index, 2);
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0].path, "b");  // before c although c's similarity is higher
  EXPECT_EQ(found[1].path, "c");
  EXPECT_LT(found[0].jaccard, found[1].jaccard);
}

TEST(Coupling, CancelledGivesNothing) {
  const Index index = indexOf(kBase);
  const Task cancelled;
  cancelled.cancel();
  // With a minimum of 1 this index has a row for b, so an empty list can only come from the
  // cancelled task.
  EXPECT_TRUE(related("a", index, 1, 50, false, distantPast(), cancelled).isEmpty());
}

TEST(Coupling, FiguresText) {
  struct Case {
    Coupled row;
    const char* text;
  };
  // The figures are rounded, not cut: 47 / 59 is 0.7966 and reads 79.7%, 3 / 7 is 0.4286 and reads
  // 0.43.
  const QList<Case> cases = {
      {{"a", 12, 0.75, 3.0 / 7.0}, "12 shared  \u00b7  75.0% confidence  \u00b7  J 0.43"},
      {{"a", 47, 47.0 / 59.0, 0.6812}, "47 shared  \u00b7  79.7% confidence  \u00b7  J 0.68"},
      {{"a", 1, 1.0, 1.0}, "1 shared  \u00b7  100.0% confidence  \u00b7  J 1.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(figures(c.row), QString::fromUtf8(c.text));
}

}  // namespace
