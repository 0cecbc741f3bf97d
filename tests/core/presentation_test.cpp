/*
 * Checks what the user gets to read and see (page names, colours, dates, numbers, chart ranges)
 * and then the file and commit searches, the comparison of two file lists and the order of texts.
 * Many of the tests run a table of inputs and expected results through one loop, with records
 * built by small helpers. Expected dates and digits depend on the zone and locale pinned for the
 * whole program. A test that switches the default locale therefore collects its results first and
 * puts the system locale back before it compares them.
 */
#include "core/matching.h"
#include "core/pages.h"
#include "core/presentation.h"
#include "core/text_order.h"
#include "core/tree_delta.h"

#include "pinned.h"
#include "records_build.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Built at namespace scope, so the zone and locale stand before the first test runs. The literal
// dates and separators below hold only under them.
const Pinned pinned("America/New_York", "en_US.UTF-8");

TEST(Presentation, PageTable) {
  ASSERT_EQ(pageTable().size(), 15u);
  EXPECT_EQ(pageTitle(PageId::Hotspots), "Hotspots");
  EXPECT_EQ(pageSymbol(PageId::Hotspots), "flame");
  EXPECT_EQ(pageTitles().last(), "Architecture Insights");
  EXPECT_EQ(pageSections(), QStringList({"Repository", "Analysis", "Explore", "Insights", "Architecture"}));
  // Store.page values outside the table show the last page.
  EXPECT_EQ(shownPage(pageIndex(PageId::Search)), PageId::Search);
  // Valid indexes run from 0 to 14, so these are the nearest misses on either side. Even -1 falls
  // to the last page, not to the first.
  EXPECT_EQ(shownPage(-1), PageId::ArchitectureInsights);
  EXPECT_EQ(shownPage(15), PageId::ArchitectureInsights);
}

TEST(Presentation, ChartColors) {
  EXPECT_EQ(palette().size(), 8);
  EXPECT_EQ(palette()[0], systemColor(SystemColor::Indigo));
  EXPECT_EQ(palette()[7], systemColor(SystemColor::Yellow));
}

TEST(Presentation, OwnerColor) {
  EXPECT_EQ(ownerColor(std::nullopt), systemColor(SystemColor::Gray));
  struct Case {
    QString name;
    int hue;  // of 360
  };
  // An empty name is still a name and gets its own hue; only a missing owner is gray.
  for (const Case& c : QList<Case>{{"", 341}, {"abc", 3}}) {
    const QColor color = ownerColor(c.name);
    EXPECT_EQ(color, QColor::fromHsvF(c.hue / 360.0f, 0.64f, 0.76f)) << c.name.toStdString();
    // QColor keeps its components as 16-bit integers, so 341 / 360 comes back slightly rounded and
    // needs a tolerance.
    EXPECT_NEAR(color.hsvHueF(), c.hue / 360.0, 1e-3);
    EXPECT_NEAR(color.hsvSaturationF(), 0.64, 1e-3);
    EXPECT_NEAR(color.valueF(), 0.76, 1e-3);
  }
  EXPECT_EQ(ownerColor(QString("Zoë")), ownerColor(QString("Zoë")));
  EXPECT_NE(ownerColor(QString("ann")), ownerColor(QString("bob")));
}

TEST(Presentation, CommitDate) {
  EXPECT_EQ(date(std::optional<Commit>{}), "\u2014");
  EXPECT_EQ(date(commit("a", 0, {})), "Dec 31, 1969");  // New York is west of Greenwich
  // One minute before local midnight is already 04:59 on Dec 22 in UTC, so a date taken in UTC
  // would fail here.
  EXPECT_EQ(date(commit("a", local(2026, 12, 21, 23, 59), {})), "Dec 21, 2026");
  // The default locale changes between calls on the same date. A formatter that kept the first
  // locale it saw would fail one of the two checks below.
  QLocale::setDefault(QLocale("de_DE"));
  const QString german = date(commit("a", local(2024, 1, 5), {}));
  QLocale::setDefault(QLocale::system());
  EXPECT_EQ(german, "5. Jan. 2024");
  EXPECT_EQ(date(commit("a", local(2024, 1, 5), {})), "Jan 5, 2024");
}

TEST(Presentation, CountsAndShares) {
  struct Case {
    qint64 value;
    QString text;
  };
  for (const Case& c : QList<Case>{{0, "0"}, {999, "999"}, {1543, "1,543"}, {-1234567, "-1,234,567"}})
    EXPECT_EQ(grouped(c.value), c.text) << c.value;
  struct Share {
    double share;
    QString text;
  };
  // One decimal is kept, also for whole shares: 4 / 17 is 0.23529, shown as 23.5%.
  for (const Share& c : QList<Share>{{0, "0.0%"}, {0.1234, "12.3%"}, {4.0 / 17, "23.5%"}, {1, "100.0%"}})
    EXPECT_EQ(percent(c.share), c.text) << c.share;
  QLocale::setDefault(QLocale("de_DE"));
  const QString germanCount = grouped(12345);
  const QString germanShare = percent(0.5);
  QLocale::setDefault(QLocale::system());
  EXPECT_EQ(germanCount, "12.345");
  EXPECT_EQ(germanShare, "50,0%");
}

TEST(Presentation, GrowthDomain) {
  struct Case {
    QList<qint64> values;
    double lower;
    double upper;
  };
  // The rows fit a margin of a tenth of the span, rounded outward: 1000 to 1234 spans 234, so
  // 976.6 and 1257.4 become 970 and 1260. The lower end stays at 0 when no value is negative, as
  // for 0 to 100. A single value still gets a domain with some width.
  const QList<Case> cases = {
      {{}, 0, 1},     {{0}, 0, 1},          {{0, 100}, 0, 110},        {{5}, 4, 6},
      {{5, 5}, 4, 6}, {{200}, 190, 210},    {{1000, 1234}, 970, 1260}, {{-50, 50}, -60, 60},
      {{0, 3}, 0, 4}, {{-200}, -210, -190},
  };
  for (const Case& c : cases) {
    const Domain domain = growthDomain(c.values);
    // value(0) yields 0 for the empty list, where first() would not be allowed.
    EXPECT_DOUBLE_EQ(domain.lower, c.lower) << c.values.value(0);
    EXPECT_DOUBLE_EQ(domain.upper, c.upper) << c.values.value(0);
  }
}

TEST(Presentation, ActivityBuckets) {
  struct Case {
    QList<qint64> series;
    qint64 width;
    QList<qint64> buckets;
  };
  // The width caps the number of buckets, and each bucket keeps its largest value: six values at
  // width 3 form (4, 1), (1, 1) and (9, 1), giving 4, 1, 9. A series shorter than the width keeps
  // its length, a negative peak becomes 0, and width 0 gives no buckets.
  const QList<Case> cases = {
      {{1, 5, 2, 7, 3}, 2, {5, 7}}, {{1, 2}, 5, {1, 2}}, {{-3, 4}, 5, {0, 4}},
      {{1, 2, 3}, 0, {}},           {{}, 4, {}},         {{4, 1, 1, 1, 9, 1}, 3, {4, 1, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(activityBuckets(c.series, c.width), c.buckets);
}

TEST(Matching, Files) {
  const QList<File> files = {file("src/app/main.c"), file("lib/APPSRC.c"), file("src/main.c")};
  // Every term must occur somewhere in the path, in either case and in either order. The third
  // file has no "app".
  EXPECT_EQ(matchingFiles(files, "Src App"), (QStringList{"src/app/main.c", "lib/APPSRC.c"}));
  EXPECT_EQ(matchingFiles(files, "  "),
            (QStringList{"src/app/main.c", "lib/APPSRC.c", "src/main.c"}));
  EXPECT_TRUE(matchingFiles(files, "src\tmain").isEmpty());  // a tab belongs to its term

  QList<File> many;
  for (int i = 0; i < 200; ++i) many.append(file(QString("f%1.c").arg(i, 3, 10, QChar('0'))));
  for (const QString query : {"", ".c"}) {
    const QStringList found = matchingFiles(many, query);
    // A search stops at 80 results, the first ones in list order, with or without a query.
    ASSERT_EQ(found.size(), 80);
    EXPECT_EQ(found.first(), "f000.c");
    EXPECT_EQ(found.last(), "f079.c");
  }
}

TEST(Matching, Revisions) {
  QList<Commit> commits = {commit("abc1ff", 1, {}), commit("0000aa", 2, {}),
                           commit("ffff00", 3, {})};
  commits[1].Message = "Fix ABC1 parsing";
  commits[2].Message = "abc2";
  const auto hashes = [](const QList<Commit>& list) {
    QStringList out;
    for (const Commit& c : list) out << c.Hash;
    return out;
  };
  // The first commit matches by its hash and the second by its message; "abc2" in the third is no
  // match.
  EXPECT_EQ(hashes(matchingRevisions(commits, "ABC1")), (QStringList{"abc1ff", "0000aa"}));
  EXPECT_EQ(matchingRevisions(commits, "").size(), 3);
}

TEST(Matching, CancelledSearchesFindNothing) {
  const Task cancelled;
  cancelled.cancel();
  // An empty query matches everything, so an empty result can only come from the cancelled task.
  EXPECT_TRUE(matchingFiles({file("a")}, "", cancelled).isEmpty());
  EXPECT_TRUE(matchingRevisions({commit("a", 1, {})}, "", cancelled).isEmpty());
}

TEST(TreeDeltaTest, AddedRemovedModified) {
  const TreeDelta delta({file("a", 1, "1"), file("b", 1, "2"), file("d", 1, "5")},
                        {file("b", 1, "3"), file("c", 1, "4"), file("d", 1, "5")});
  EXPECT_EQ(delta.added, (QSet<QString>{"c"}));
  EXPECT_EQ(delta.removed, (QSet<QString>{"a"}));
  EXPECT_EQ(delta.modified, (QSet<QString>{"b"}));
  EXPECT_TRUE(TreeDelta({}, {}).isEmpty());
  // A path listed twice keeps the id of its first entry.
  const TreeDelta twice({file("a", 1, "1"), file("a", 1, "2")}, {file("a", 1, "1")});
  // If the second entry won, id 2 would differ from id 1 and the path would count as modified.
  EXPECT_TRUE(twice.isEmpty());
}

TEST(TextOrder, CodePointsOfComposedText) {
  const QString decomposed = QString("e") + QChar(0x301);  // é as e + combining acute
  // In UTF-16 this character starts with the unit D83D, which is below E000. Comparing units
  // instead of code points would put it before the private use character.
  const QString supplementary = QString::fromUcs4(U"\U0001F600");
  const QString privateUse(QChar(0xE000));
  struct Case {
    QString a;
    QString b;
  };
  const QList<Case> before = {
      {"B", "a"},
      {"a", "ab"},
      {"z", "é"},
      {privateUse, supplementary},
      {"f" + QString(QChar(0x301)), "é"},      // composed é (U+00E9) sorts after f
      {decomposed + "a", "é" + QString("b")},  // compared as composed text
  };
  for (const Case& c : before) {
    EXPECT_TRUE(textBefore(c.a, c.b)) << c.a.toStdString() << " " << c.b.toStdString();
    EXPECT_FALSE(textBefore(c.b, c.a)) << c.a.toStdString() << " " << c.b.toStdString();
  }
  // Both spellings compose to the same text, so neither comes before the other.
  EXPECT_FALSE(textBefore(decomposed, "é"));
  EXPECT_FALSE(textBefore("é", decomposed));
}

}  // namespace
