/*
 * Checks which files are suggested to go with a set of changed files, judged by how often past
 * commits changed them together. history() turns lists of paths into a report, scan() asks for
 * suggestions with common limits, and describe() writes each one as text to compare. In b<-a 3/4,
 * b is suggested because of a, and 3 of the 4 counted commits that change a also change b. The
 * tests vary which commits count, which paths are left out and which source wins when several lead
 * to the same file.
 */
#include "core/advisor.h"

#include "core/period.h"
#include "records_build.h"

#include <gtest/gtest.h>

namespace {

QList<Change> changes(const QStringList& paths) {
  QList<Change> list;
  for (const QString& path : paths) list.append(change(path));
  return list;
}

// A report whose commits change the given path sets; every path is tracked.
Report history(const QList<QStringList>& commits, const QStringList& extraFiles = {}) {
  Report report;
  QSet<QString> tracked(extraFiles.begin(), extraFiles.end());
  // Each commit is one second later than the one before, and its date also serves as its id, so
  // the ids 1000, 1001 and so on never repeat.
  qint64 date = 1000;
  for (const QStringList& paths : commits) {
    report.Commits.append(commit(QString::number(date), date, changes(paths)));
    ++date;
    for (const QString& path : paths) tracked.insert(path);
  }
  // A QSet has no fixed order, so the paths are sorted to give the same report on every run.
  QStringList sorted(tracked.begin(), tracked.end());
  sorted.sort();
  for (const QString& path : sorted) report.Files.append(file(path));
  return report;
}

QStringList describe(const QList<Suggestion>& list) {
  QStringList out;
  for (const Suggestion& s : list)
    out << QString("%1<-%2 %3/%4").arg(s.id, s.source).arg(s.shared).arg(s.total);
  return out;
}

// By default a pair needs 3 shared commits, a commit may hold up to 50 changes, and the cutoff
// lies so far back that it excludes nothing.
QList<Suggestion> scan(const Report& report, const QSet<QString>& changed, qint64 minimum = 3,
                       const QString& source = "", qint64 maximum = 50,
                       const QDateTime& cutoff = distantPast()) {
  return suggestions(report, changed, source, minimum, maximum, cutoff);
}

TEST(Advisor, SharedAndTotalCommits) {
  const Report report = history({{"a", "b"}, {"a", "b"}, {"a", "b"}, {"a"}});
  const QList<Suggestion> found = scan(report, {"a"});
  EXPECT_EQ(describe(found), (QStringList{"b<-a 3/4"}));
  EXPECT_DOUBLE_EQ(found.value(0).confidence(), 0.75);
  // Each line breaks one condition: the minimum is above the 3 shared commits, nothing has
  // changed, or the wanted source is not among the changed files.
  EXPECT_TRUE(scan(report, {"a"}, 4).isEmpty());
  EXPECT_TRUE(scan(report, {}).isEmpty());
  EXPECT_TRUE(scan(report, {"a"}, 3, "c").isEmpty());
}

TEST(Advisor, WhichCommitsCount) {
  // Both commits hold a and b, so the shared count is 2 without the extra commit and 3 with it.
  const QList<QStringList> base = {{"a", "b"}, {"a", "b"}};
  struct Case {
    const char* name;
    Commit extra;
    qint64 shared;  // 2 when the extra commit is left out, 3 when it counts
  };
  // Two paths and 48 fillers make exactly 50, which still counts; the copy made below gets one
  // more and goes over the limit.
  QList<Change> fifty = changes({"a", "b"});
  for (int i = 0; i < 48; ++i) fifty.append(change(QString("f%1").arg(i)));
  QList<Change> fiftyOne = fifty;
  fiftyOne.append(change("f48"));
  const QList<Case> cases = {
      {"merge", commit("m", 5000, changes({"a", "b"}), "ann", "p1 p2"), 2},
      {"root", commit("r", 5000, changes({"a", "b"}), "ann", ""), 3},
      {"50 changes", commit("x", 5000, fifty), 3},
      {"51 changes", commit("x", 5000, fiftyOne), 2},
      {"a second before the cutoff", commit("x", 4999, changes({"a", "b"})), 2},
      {"at the cutoff", commit("x", 5000, changes({"a", "b"})), 3},
  };
  for (const Case& c : cases) {
    Report report = history(base);
    // Moves the base commits from about 1000 to about 11000, past the cutoff of 5000, so the
    // cutoff can only affect the extra commit.
    for (Commit& old : report.Commits) old.Date += 10000;
    report.Commits.append(c.extra);
    const QList<Suggestion> found =
        scan(report, {"a"}, 1, "", 50, QDateTime::fromSecsSinceEpoch(5000, Qt::UTC));
    ASSERT_FALSE(found.isEmpty()) << c.name;
    EXPECT_EQ(found[0].id, "b") << c.name;
    EXPECT_EQ(found[0].shared, c.shared) << c.name;
    // Every commit changes both files, so one that is left out must be missing from the total as
    // well as from the shared count.
    EXPECT_EQ(found[0].total, c.shared) << c.name;
  }
}

TEST(Advisor, VendoredPathsNeverTakePart) {
  const QStringList vendored = {"vendor/lib/x.js", "web/node_modules/y.js", "a/vendor/b.c"};
  // Near misses that stay in: a longer folder name, another case, and a file rather than a folder
  // called vendor.
  const QStringList ordinary = {"vendors/x.js", "Vendor/x.js", "vendor.js"};
  QList<QStringList> commits;
  for (int i = 0; i < 3; ++i) commits.append(QStringList{"a"} + vendored + ordinary);
  const Report report = history(commits);
  EXPECT_EQ(describe(scan(report, {"a"})),
            (QStringList{"Vendor/x.js<-a 3/3", "vendor.js<-a 3/3", "vendors/x.js<-a 3/3"}));
  // A vendored path can't be a source either, even when it is itself the changed file.
  EXPECT_TRUE(scan(report, {"vendor/lib/x.js"}).isEmpty());
}

TEST(Advisor, ChangedFilesAreNeverSuggested) {
  const Report report = history({{"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}});
  // Both a and b lead to c with 3/3, and on a full tie the source first in text order wins.
  EXPECT_EQ(describe(scan(report, {"a", "b"})), (QStringList{"c<-a 3/3"}));
}

TEST(Advisor, BestSourcePerSuggestion) {
  struct Case {
    const char* name;
    QList<QStringList> commits;
    qint64 minimum;
    QString source;
    QStringList expected;
  };
  // In the first case a gives b 3/6 and c gives it 2/4; both are 0.5, so the larger shared count
  // decides for a. In the last case all four tie on everything but the id, which then sets the
  // order.
  const QList<Case> cases = {
      {"equal confidence, more shared wins",
       {{"a", "b"},
        {"a", "b"},
        {"a", "b"},
        {"a"},
        {"a"},
        {"a"},
        {"c", "b"},
        {"c", "b"},
        {"c"},
        {"c"}},
       2,
       "",
       {"b<-a 3/6"}},
      {"full tie, source in text order",
       {{"c", "b"}, {"c", "b"}, {"c"}, {"c"}, {"a", "b"}, {"a", "b"}, {"a"}, {"a"}},
       2,
       "",
       {"b<-a 2/4"}},
      {"restricted to one source",
       {{"a", "b"}, {"a", "b"}, {"a", "b"}, {"c", "d"}, {"c", "d"}},
       2,
       "c",
       {"d<-c 2/2"}},
      {"ordered by confidence, shared, source, id",
       {{"a", "x", "y"}, {"a", "x", "y"}, {"a", "z"}, {"a", "z"}, {"a", "w"}, {"a", "w"}},
       2,
       "",
       {"w<-a 2/6", "x<-a 2/6", "y<-a 2/6", "z<-a 2/6"}},
  };
  for (const Case& c : cases) {
    const Report report = history(c.commits);
    EXPECT_EQ(describe(scan(report, {"a", "c"}, c.minimum, c.source)), c.expected) << c.name;
  }
}

TEST(Advisor, BetterComparesQuotientsNotFractions) {
  const Suggestion half{"b", "a", 1, 2};
  const Suggestion alsoHalf{"b", "a", 2, 4};
  EXPECT_TRUE(better(alsoHalf, half));  // equal confidence, more shared
  EXPECT_FALSE(better(half, alsoHalf));
  // Nothing is better than itself, as a comparison used for sorting requires.
  EXPECT_FALSE(better(half, half));
}

}  // namespace
