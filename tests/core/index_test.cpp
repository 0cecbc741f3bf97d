/*
 * Builds an Index from small reports made in memory and checks the tables it derives: day buckets,
 * per-path and per-author stats, rankings, timeline, growth and ownership. Expected values are
 * either written out by hand or, for the long history, recounted with a plain loop. Day buckets
 * depend on the process's time zone, which is shared by the tests, so a test that switches zones
 * must go back to Berlin before it can return. The Ownership tests at the end build that type
 * directly from a commit list, without an Index.
 */
#include "core/index.h"
#include "core/text_order.h"

#include "pinned.h"
#include "records_build.h"

#include <gtest/gtest.h>

namespace {

const Pinned pinned("Europe/Berlin", "en_US.UTF-8");

// Uses the day's first instant in the current zone, so it equals an index key only while the zone
// is the one the index was built in.
QDateTime dayOf(int y, int m, int d) { return QDate(y, m, d).startOfDay(Qt::LocalTime); }

Report reportOf(const QList<Commit>& commits, const QList<File>& files = {},
                const QStringList& timeline = {}) {
  Report report;
  report.Commits = commits;
  report.Files = files;
  report.Timeline = timeline;
  return report;
}

TEST(Index, EmptyReportGivesEmptyTables) {
  const Index index{Report{}};
  EXPECT_TRUE(index.stats.isEmpty());
  EXPECT_TRUE(index.days.isEmpty());
  EXPECT_TRUE(index.authors.isEmpty());
  EXPECT_TRUE(index.lookup.isEmpty());
  EXPECT_TRUE(index.growth.isEmpty());
  EXPECT_TRUE(index.ownership.isEmpty());
  EXPECT_TRUE(index.activity.isEmpty());
  EXPECT_TRUE(index.languages.isEmpty());
  EXPECT_TRUE(index.rankedPaths.isEmpty());
  EXPECT_TRUE(index.renamedFrom.isEmpty());
  EXPECT_TRUE(index.mostChanged().isEmpty());
  EXPECT_EQ(index.earliest, nullptr);
  EXPECT_EQ(index.physicalLines, 0);
}

// Commits are bucketed by the local calendar day, across midnight and
// daylight-saving changes (Berlin: 2024-03-31 has 23 hours, 2024-10-27 has 25).
TEST(Index, DaysFollowLocalMidnight) {
  struct Case {
    const char* name;
    QList<qint64> dates;
    QList<std::pair<QDateTime, qint64>> days;
  };
  // Dates are given newest first but days are expected oldest first, so the cases also check that
  // activityDates is sorted.
  const QList<Case> cases = {
      {"same day", {local(2024, 5, 2, 9), local(2024, 5, 2, 18)}, {{dayOf(2024, 5, 2), 2}}},
      {"either side of midnight",
       {local(2024, 5, 3, 0, 30), local(2024, 5, 2, 23, 30)},
       {{dayOf(2024, 5, 2), 1}, {dayOf(2024, 5, 3), 1}}},
      {"exactly midnight and a second before",
       {local(2024, 5, 3, 0, 0, 0), local(2024, 5, 2, 23, 59, 59)},
       {{dayOf(2024, 5, 2), 1}, {dayOf(2024, 5, 3), 1}}},
      {"short day",
       {local(2024, 3, 31, 23, 59), local(2024, 3, 31, 0, 1)},
       {{dayOf(2024, 3, 31), 2}}},
      {"long day",
       {local(2024, 10, 27, 23, 59), local(2024, 10, 27, 0, 1)},
       {{dayOf(2024, 10, 27), 2}}},
      {"after the long day",
       {local(2024, 10, 28, 0, 0), local(2024, 10, 27, 23, 59, 59)},
       {{dayOf(2024, 10, 27), 1}, {dayOf(2024, 10, 28), 1}}},
  };
  for (const Case& c : cases) {
    QList<Commit> commits;
    for (qint64 date : c.dates) commits.append(commit(QString::number(date), date, {}));
    const Index index{reportOf(commits)};
    ASSERT_EQ(index.days.size(), c.days.size()) << c.name;
    qsizetype i = 0;
    for (const auto& [day, count] : c.days) {
      // activityDates is read by position to check the order, while days is looked up by key to
      // check the count.
      EXPECT_EQ(index.activityDates[i++], day) << c.name;
      EXPECT_EQ(index.days.value(day), count) << c.name;
    }
  }
}

// In São Paulo, 2018-11-04 began at 01:00 (clocks went from 00:00 to 01:00)
// and lasted 23 hours.
TEST(Index, DayWithoutMidnightStartsAtItsFirstInstant) {
  const auto utc = [](int d, int h, int m = 0) {
    return QDateTime(QDate(2018, 11, d), QTime(h, m), Qt::UTC).toSecsSinceEpoch();
  };
  useZone("America/Sao_Paulo");
  // The four commits sit on either side of two day starts. The offset is -3 hours until the change
  // and -2 after it, so 02:59 UTC on the 4th is still 23:59 on the 3rd, and 03:00 UTC is 01:00,
  // the first instant of the 4th. 01:59 UTC on the 5th is 23:59 on the 4th, and 02:00 UTC is
  // midnight.
  const Index index{reportOf({commit("d", utc(5, 2), {}), commit("c", utc(5, 1, 59), {}),
                              commit("b", utc(4, 3), {}), commit("a", utc(4, 2, 59), {})})};
  const QList<QDateTime> days = index.activityDates;
  // The zone goes back before the first assertion, because a failing ASSERT leaves the function at
  // once and would pass São Paulo on to later tests.
  useZone("Europe/Berlin");
  ASSERT_EQ(days.size(), 3);
  EXPECT_EQ(days[0].toSecsSinceEpoch(), utc(3, 3));
  EXPECT_EQ(days[1].toSecsSinceEpoch(), utc(4, 3));
  EXPECT_EQ(days[2].toSecsSinceEpoch(), utc(5, 2));
  // The 4th holds b and c, its first instant and its last minute.
  EXPECT_EQ(index.days.value(days[1]), 2);
}

TEST(Index, DaysFollowTheZoneAtBuildTime) {
  // 2024-05-02 23:30 UTC is the 3rd in Berlin and the 2nd in New York.
  const qint64 date = QDateTime(QDate(2024, 5, 2), QTime(23, 30), Qt::UTC).toSecsSinceEpoch();
  const Report report = reportOf({commit("a", date, {})});
  useZone("America/New_York");
  const Index west{report};
  // Taken while New York is still the zone; after the switch dayOf would give Berlin's midnight,
  // six hours earlier.
  const qint64 westDay = dayOf(2024, 5, 2).toSecsSinceEpoch();
  useZone("Europe/Berlin");
  const Index east{report};
  // The keys stay the instants they were, whatever the zone is now.
  EXPECT_EQ(west.activityDates.value(0).toSecsSinceEpoch(), westDay);
  // The key still reads 00:00 as in New York, though the same instant is 06:00 in Berlin.
  EXPECT_EQ(west.activityDates.value(0).time(), QTime(0, 0));
  EXPECT_EQ(east.activityDates.value(0), dayOf(2024, 5, 3));
}

TEST(Index, CommitsPassFillsStatsAuthorsAndLookup) {
  const Report report = reportOf({
      commit("c3", 300, {change("a", 5, 1), change("b", 2, 2)}, "bob"),
      commit("c2", 100, {change("a", 1, 0)}, "ann"),
      commit("c1", 100, {}, "ann"),
      commit("c0", 200, {change("new.txt", 0, 0, "old.txt")}, "cy"),
  });
  const Index index{report};
  const Stats& a = index.stats["a"];
  EXPECT_EQ(a.count(), 2);
  // A path's commits keep the order of the report's list, and people are listed by first
  // appearance in it, here bob before ann.
  EXPECT_EQ(a.commits[0]->Hash, "c3");
  EXPECT_EQ(a.commits[1]->Hash, "c2");
  EXPECT_EQ(a.people, (QStringList{"bob", "ann"}));
  EXPECT_EQ(a.add, 6);
  EXPECT_EQ(a.del, 1);
  EXPECT_EQ(a.churn(), 7);

  const Stats& bob = index.authors["bob"];
  EXPECT_EQ(bob.count(), 1);
  // An author's lines are summed over all changes of the commit: 5 + 2 added and 1 + 2 deleted.
  EXPECT_EQ(bob.add, 7);
  EXPECT_EQ(bob.del, 3);
  EXPECT_EQ(index.authors["ann"].count(), 2);  // the commit without changes counts too
  EXPECT_EQ(index.authors["ann"].add, 1);

  EXPECT_EQ(index.lookup.size(), 4);
  EXPECT_EQ(index.lookup["c1"]->Date, 100);
  // Must be fatal, since the next check dereferences the pointer.
  ASSERT_NE(index.earliest, nullptr);
  EXPECT_EQ(index.earliest->Hash, "c2");  // first of the two oldest in list order

  EXPECT_EQ(index.renamedFrom, (QSet<QString>{"old.txt"}));
  // A rename is booked under its new path alone, and gets an entry there even with no lines
  // changed.
  EXPECT_TRUE(index.stats.contains("new.txt"));
  EXPECT_FALSE(index.stats.contains("old.txt"));
}

TEST(Index, APathCountsAsOneWhetherItsTextIsSharedOrNot) {
  // One text shared by some changes, equal copies in others, and texts that
  // only share a beginning, over enough paths to fill every shard.
  QList<Commit> commits;
  QList<File> files;
  const QString shared = QStringLiteral("src/shared.cpp");
  for (int i = 0; i < 40; ++i) {
    const QString own = QStringLiteral("dir/file%1.txt").arg(i);
    files.append(file(own));
    Commit c = commit(QStringLiteral("c%1").arg(i), 100 + i,
                      {change(shared, 1, 0), change(QString(shared.constData(), shared.size()), 0, 1),
                       change(own, 2, 0), change(own.left(5), 1, 1)},
                      i % 2 ? "ann" : "bob");
    commits.append(c);
  }
  const Index index{reportOf(commits, files)};
  // 40 paths of their own, the shared one, and "dir/f", which left(5) yields for every i.
  EXPECT_EQ(index.stats.size(), 42);
  const Stats& both = index.stats[shared];
  // The shared path occurs twice in each of the 40 commits, and each change counts: 40 × 2 = 80.
  // The copy brings the deletions, the original the additions.
  EXPECT_EQ(both.count(), 80);
  EXPECT_EQ(both.add, 40);
  EXPECT_EQ(both.del, 40);
  EXPECT_EQ(both.people, (QStringList{"bob", "ann"}));
  EXPECT_EQ(index.stats["dir/f"].count(), 40);
  EXPECT_EQ(index.stats["dir/file7.txt"].count(), 1);
  EXPECT_EQ(index.stats["dir/file7.txt"].add, 2);
  EXPECT_EQ(index.rankedPaths.first(), shared);
  // Each tip file finds its own path's authors and date, whatever its shard.
  for (int i = 0; i < 40; ++i) {
    const Ownership& owner = index.ownership[files[i].Path];
    EXPECT_EQ(owner.counts.size(), 1) << i;
    EXPECT_EQ(owner.count(i % 2 ? "ann" : "bob"), 1) << i;
    EXPECT_EQ(owner.latest, QDateTime::fromSecsSinceEpoch(100 + i, Qt::UTC)) << i;
  }
}

TEST(Index, RankedPathsAndLanguagesBreakTiesInTextOrder) {
  const Report report = reportOf(
      {
          commit("c2", 20, {change("b"), change("a"), change("B")}),
          commit("c1", 10, {change("z"), change("b"), change("é")}),
      },
      {file("x.go"), file("y.rs"), file("w.go"), file("v.rs"), file("README"), file("m.Md")});
  const Index index{report};
  // b leads with two commits. The rest have one each and follow code points, so capital B comes
  // before a, and é after z, where a locale-aware order would differ.
  EXPECT_EQ(index.rankedPaths, (QStringList{"b", "B", "a", "z", "é"}));
  QStringList names;
  for (const LanguageCount& language : index.languages)
    names << language.key + "=" + QString::number(language.value);
  // The extension is matched without regard to case, so m.Md is Markdown, and README, which has no
  // extension, falls under Other. Go and Rust tie at 2 and are ordered by name.
  EXPECT_EQ(names, (QStringList{"Go=2", "Rust=2", "Markdown=1", "Other=1"}));
}

TEST(Index, EqualCountsRankInCodePointOrder) {
  const QString longer = QStringLiteral("src/a-directory-name-longer-than-the-head/");
  struct Case {
    QString first;
    QString second;
  };
  // Each pair is given in its expected order. A trailing null character must still make the text
  // longer, which a comparison padded with zeros would miss. U+1F600 is stored in UTF-16 as a
  // surrogate pair starting with 0xD83D, which is below 0xE000 although the code point is above
  // it. The long pairs differ only after a long common beginning.
  const QList<Case> cases = {
      {"a", "ab"},
      {"a", QStringLiteral("a") + QChar(0)},
      {"z", "é"},
      {"é", "€"},
      {QString(QChar(0xE000)), QString::fromUcs4(U"\U0001F600")},  // UTF-16 order is the other way
      {QString(QChar(0xFFFD)), QString::fromUcs4(U"\U00010000")},
      {longer + "a", longer + "b"},
      {longer + "é", longer + "\U0001F600"},
  };
  for (const Case& c : cases) {
    // Both input orders must give the same ranking; otherwise a sort that merely kept the input
    // order would pass.
    for (const bool swapped : {false, true}) {
      const QList<Change> changes =
          swapped ? QList<Change>{change(c.second), change(c.first)} : QList<Change>{change(c.first), change(c.second)};
      const Index index{reportOf({commit("c1", 10, changes)})};
      EXPECT_EQ(index.rankedPaths, (QStringList{c.first, c.second})) << c.first.toStdString() << " " << swapped;
    }
  }
}

TEST(Index, LongHistoriesRankAndAttributeEveryPathWhateverItsShard) {
  // 3000 commits by seven authors over 64 paths, so every shard holds paths
  // and reads author numbers while they are still being made.
  QList<Commit> commits;
  QList<File> files;
  for (int p = 0; p < 64; ++p) files.append(file(QStringLiteral("dir/p%1").arg(p)));
  for (int i = 0; i < 3000; ++i) {
    // Every fifth commit walks over all 64 paths, since 5 and 64 share no factor, and gives each 9
    // or 10 commits. The others go to the first 23 paths, about 104 more each.
    const int path = i % 5 == 0 ? i % 64 : i % 23;  // uneven counts, many ties
    commits.append(commit(QStringLiteral("c%1").arg(i), 1000 + i, {change(files[path].Path)},
                          QStringLiteral("author%1").arg((i / 3) % 7)));
  }
  const Index index{reportOf(commits, files)};
  ASSERT_EQ(index.rankedPaths.size(), 64);
  // A path listed twice would shrink the set below 64.
  EXPECT_EQ(QSet<QString>(index.rankedPaths.begin(), index.rankedPaths.end()).size(), 64);
  for (qsizetype r = 1; r < index.rankedPaths.size(); ++r) {
    const qsizetype before = index.stats[index.rankedPaths[r - 1]].count();
    const qsizetype after = index.stats[index.rankedPaths[r]].count();
    // Neighbours must be in strict order: by falling count, then by text where the counts are
    // equal.
    EXPECT_TRUE(before > after || (before == after && textBefore(index.rankedPaths[r - 1], index.rankedPaths[r])))
        << r;
  }
  // Each path's people and its file's owners follow the history's order.
  for (const File& tip : files) {
    QStringList people;
    QHash<QString, qint64> counts;
    qint64 latest = 0;
    // Recounts one path straight from the commit list. The people list grows in order of first
    // appearance, which is the order that both Stats and Ownership must show.
    for (const Commit& c : commits) {
      if (c.Changes.first().Path != tip.Path) continue;
      if (!people.contains(c.Author)) people.append(c.Author);
      counts[c.Author] += 1;
      latest = std::max(latest, c.Date);
    }
    EXPECT_EQ(index.stats[tip.Path].people, people) << tip.Path.toStdString();
    const Ownership& owner = index.ownership[tip.Path];
    // Fatal, because the loop below indexes owner.counts by positions in people.
    ASSERT_EQ(owner.counts.size(), people.size()) << tip.Path.toStdString();
    for (qsizetype a = 0; a < people.size(); ++a) {
      EXPECT_EQ(owner.counts[a].author, people[a]);
      EXPECT_EQ(owner.counts[a].count, counts[people[a]]);
    }
    EXPECT_EQ(owner.latest, QDateTime::fromSecsSinceEpoch(latest, Qt::UTC)) << tip.Path.toStdString();
  }
}

TEST(Index, TimelineGivesPositionsActivityAndGrowth) {
  const qint64 day1 = local(2024, 6, 1, 10);
  const qint64 day2 = local(2024, 6, 2, 10);
  // Commits are listed newest first and the timeline oldest first. The timeline also names an id
  // that no commit has.
  const Report report = reportOf(
      {
          commit("t4", day1 + 60, {change("a", 0, 50)}),  // dated back on day 1
          commit("t3", day2 + 60, {change("a", 0, 4)}),
          commit("t2", day2, {change("a", 10, 0), change("b", 0, 0)}),
          commit("t1", day1, {change("a", 100, 0)}),
      },
      {}, {"t1", "missing", "t2", "t3", "t4"});
  const Index index{report};
  EXPECT_EQ(index.position.value("t1"), 0);
  // An unknown id still takes its place in the numbering, so t2 to t4 keep their distance from t1.
  EXPECT_EQ(index.position.value("missing"), 1);
  EXPECT_EQ(index.position.value("t4"), 4);
  // One number for each timeline id that has a commit, namely how many changes it made: t2 touched
  // a and b, hence the 2. The missing id is skipped, which leaves four entries for five ids.
  EXPECT_EQ(index.activity, (QList<qint64>{1, 2, 1, 1}));
  // Day 2: 100 + 10 - 4 = 106; then t4 brings day 1 to 56, replacing its 100.
  EXPECT_EQ(index.growthDates, (QList<QDateTime>{dayOf(2024, 6, 1), dayOf(2024, 6, 2)}));
  EXPECT_EQ(index.growth.value(dayOf(2024, 6, 2)), 106);
  EXPECT_EQ(index.growth.value(dayOf(2024, 6, 1)), 56);
}

TEST(Index, TimelineFindsItsCommitsWhetherItsIdsAreSharedOrNot) {
  // Twenty commits, newest first; commit k has k + 1 changes, so the
  // activity names the commit each entry found. The last list repeats an id.
  const auto commitsOf = [](bool repeated) {
    QList<Commit> commits;
    for (int k = 0; k < 20; ++k) {
      QList<Change> changes;
      for (int c = 0; c <= k; ++c) changes.append(change(QStringLiteral("f%1").arg(c), k, 1));
      // In the repeated variant commit 12 takes the id c5, so that id belongs to commit 5 with 6
      // changes and to commit 12 with 13.
      const QString id = repeated && k == 12 ? QStringLiteral("c5") : QStringLiteral("c%1").arg(k);
      commits.append(commit(id, local(2024, 6, 1 + k / 4), changes));
    }
    return commits;
  };
  struct Case {
    const char* name;
    QList<int> entries;  // commit numbers, oldest first; -1 names no commit
    bool repeated = false;
  };
  // The entry lists vary how a timeline can run against the commit list: step by step, with gaps,
  // turning back, standing still, or naming an unknown id.
  const QList<Case> cases = {
      {"the whole chain", {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"far apart", {19, 5, 0}},
      {"a newer entry first", {3, 10, 2}},
      {"an entry twice", {9, 9, 4}},
      {"an id no commit has", {9, -1, 4}},
      {"an id two commits have", {15, 12, 5, 1}, true},
  };
  for (const Case& c : cases) {
    const QList<Commit> commits = commitsOf(c.repeated);
    // The decoder's timeline holds the commits' own id texts; equal copies
    // must find the same commits.
    QStringList sharing, copied;
    for (const int k : c.entries) {
      const QString id = k < 0 ? QStringLiteral("none") : commits[k].Hash;
      sharing.append(id);
      // Makes an equal id with a buffer of its own, as opposed to the shared text appended just
      // before.
      copied.append(QString(id.constData(), id.size()));
    }
    const Index shared{reportOf(commits, {}, sharing)};
    const Index copies{reportOf(commits, {}, copied)};
    QList<qint64> activity;
    for (const int k : c.entries)
      if (k >= 0) activity.append(c.repeated && k == 5 ? 13 : k + 1);  // the id's last commit
    EXPECT_EQ(shared.activity, activity) << c.name;
    EXPECT_EQ(copies.activity, activity) << c.name;
    EXPECT_EQ(shared.growth, copies.growth) << c.name;
    EXPECT_EQ(shared.growthDates, copies.growthDates) << c.name;
    EXPECT_EQ(shared.position, copies.position) << c.name;
  }
}

TEST(Index, FilesPassFillsOwnershipAndLines) {
  const Report report = reportOf({commit("c1", 10, {change("a.c")}, "bob")},
                                 {file("a.c", 30), file("b.c", -1), file("c.c", 5)});
  const Index index{report};
  // The file with -1 lines adds nothing to the total, so 30 + 5 = 35, but it still counts as one
  // of the three files of its language.
  EXPECT_EQ(index.physicalLines, 35);
  EXPECT_EQ(index.languages.value(0).value, 3);
  EXPECT_EQ(index.ownership.size(), 3);
  EXPECT_EQ(index.ownership["a.c"].count("bob"), 1);
  // A file that no commit touched still gets an ownership entry, with a total of 0 and no latest
  // date.
  EXPECT_EQ(index.ownership["b.c"].total(), 0);
  EXPECT_FALSE(index.ownership["b.c"].latest.has_value());
}

TEST(Index, HistoryOfAPath) {
  const QList<Commit> commits = {
      commit("c3", 30, {change("new.txt", 1, 0, "old.txt")}),
      commit("c2", 20, {change("other")}),
      commit("c1", 10, {change("old.txt")}),
  };
  const Index index{reportOf(commits)};
  // Leaves out c2, so that the first check can tell the list passed in from the report's full
  // history.
  const QList<Commit> given = {commits[0], commits[2]};
  const auto hashes = [](const QList<Commit>& list) {
    QStringList ids;
    for (const Commit& c : list) ids << c.Hash;
    return ids;
  };
  // An empty path returns the given list as it is.
  EXPECT_EQ(hashes(index.history("", given)), (QStringList{"c3", "c1"}));
  // The old name of a rename also finds the commit that renamed it, through that change's Old, and
  // not just c1, which changed it under that name.
  EXPECT_EQ(hashes(index.history("old.txt", commits)), (QStringList{"c3", "c1"}));
  // The list passed in is empty, so c3 can only come from the index's own tables.
  EXPECT_EQ(hashes(index.history("new.txt", {})), (QStringList{"c3"}));
  EXPECT_TRUE(index.history("nowhere", commits).isEmpty());
}

TEST(Index, MostChangedIsTheFirstSixRankedPaths) {
  // One count below the limit of six and one above it: four paths all come back, ten are cut.
  for (const int paths : {4, 10}) {
    QList<Change> changes;
    for (int i = 0; i < paths; ++i) changes.append(change(QString("p%1").arg(i)));
    const Index index{reportOf({commit("c", 1, changes)})};
    EXPECT_EQ(index.mostChanged(), index.rankedPaths.mid(0, 6));
    EXPECT_EQ(index.mostChanged().size(), std::min(paths, 6));
  }
}

TEST(Ownership, RankingLeadAndShare) {
  struct Case {
    const char* name;
    QStringList authors;  // one commit each
    QStringList ranked;
    std::optional<QString> lead;
    qint64 total;
    double share;
  };
  // Three commits each for A and B give no lead, and the ranking falls back to text order although
  // B came first. The share is the top author's part of the total, 3 / 6 in the tie and 2 / 3 with
  // a clear lead. Without commits it is 0, not a division by zero.
  const QList<Case> cases = {
      {"tie", {"B", "A", "B", "A", "B", "A"}, {"A", "B"}, std::nullopt, 6, 0.5},
      {"single", {"ann"}, {"ann"}, QString("ann"), 1, 1.0},
      {"none", {}, {}, std::nullopt, 0, 0.0},
      {"clear lead", {"b", "a", "b"}, {"b", "a"}, QString("b"), 3, 2.0 / 3.0},
  };
  for (const Case& c : cases) {
    QList<Commit> commits;
    for (qsizetype i = 0; i < c.authors.size(); ++i)
      commits.append(commit(QString::number(i), 100 + i, {change("f")}, c.authors[i]));
    const Ownership owner("f", commits);
    EXPECT_EQ(owner.ranked(), c.ranked) << c.name;
    EXPECT_EQ(owner.lead(), c.lead) << c.name;
    EXPECT_EQ(owner.total(), c.total) << c.name;
    EXPECT_DOUBLE_EQ(owner.share(), c.share) << c.name;
    EXPECT_EQ(owner.latest.has_value(), !c.authors.isEmpty()) << c.name;
  }
}

TEST(Ownership, LatestIsTheNewestDate) {
  // The newest date is in the middle, so taking the first or the last commit would fail. The
  // commits have no changes, which shows that the date is read from the list as given, without
  // matching the path.
  const Ownership owner(
      "f", QList<Commit>{commit("a", 50, {}), commit("b", 90, {}), commit("c", 70, {})});
  EXPECT_EQ(owner.latest, QDateTime::fromSecsSinceEpoch(90, Qt::UTC));
}

}  // namespace
