// The index of the demo repository's overview against git's own counts: commits per
// author, per path and per local day, lines added and deleted per path.

#include "core/decode.h"
#include "core/index.h"

#include "fixture.h"
#include "pinned.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

const Pinned pinned("America/Los_Angeles", "en_US.UTF-8");

// Strips newlines and spaces from the end only; leading ones stay.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Runs the engine's demo and overview commands and builds the index from the result. GoogleTest
// makes a new fixture object for each test, so no test sees another's repository, report or index.
class DemoIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = trimmed(home_.run({"demo"}).out);
    // A fatal failure in SetUp skips the test body. With an empty root, git -C would stay in the
    // current directory and count some other repository.
    ASSERT_FALSE(root_.empty());
    report_ = reportFromEngine();
    index_ = Index(report_);
  }

  std::string git(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all{"-C", root_};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The TZ given to git must name the same zone as the pinned one above, or git's local days
    // would not line up with the index's days.
    const Ran ran =
        runProgram("/usr/bin/git", all, {"PATH=/usr/bin:/bin", "TZ=America/Los_Angeles"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    return ran.out;
  }

  // The engine's overview of the branch, decoded as the application does.
  Report reportFromEngine() const {
    const Ran ran = home_.run({"overview", root_, "main"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    const std::string out = trimmed(ran.out);
    // Only the last line of the output is decoded. If there is just one line, rfind gives npos,
    // which wraps to 0 when 1 is added, and the whole text is taken.
    return decodeReport(QByteArray::fromStdString(out.substr(out.rfind('\n') + 1)));
  }

  EngineHome home_;
  std::string root_;
  Report report_;
  Index index_;
};

TEST_F(DemoIndex, CommitsPerAuthor) {
  std::stringstream lines(git({"shortlog", "-s", "-e", "main"}));
  std::string line;
  qsizetype authors = 0;
  while (std::getline(lines, line)) {
    // A shortlog line is a padded count, a tab, then the name with its mail address in angle
    // brackets; that whole second part is the author key. stoll skips the padding.
    const size_t tab = line.find('\t');
    const QString name = QString::fromStdString(line.substr(tab + 1));
    EXPECT_EQ(index_.authors.value(name).count(), std::stoll(line.substr(0, tab)))
        << name.toStdString();
    ++authors;
  }
  // Equal sizes rule out authors that the index has but git does not list.
  EXPECT_EQ(index_.authors.size(), authors);
}

TEST_F(DemoIndex, CommitsAndLinesPerPath) {
  // git counts a rename under both of its paths; the index under the new
  // one, and path-limited git cannot see a rename's own line counts.
  QSet<QString> renamed = index_.renamedFrom;
  for (const Commit& commit : report_.Commits)
    for (const Change& change : commit.Changes)
      if (!change.Old.isEmpty()) renamed.insert(change.Path);
  // Without a rename in the demo, the exceptions below would go untested; without ranked paths,
  // the loop would check nothing.
  ASSERT_FALSE(renamed.isEmpty());
  ASSERT_FALSE(index_.rankedPaths.isEmpty());
  for (const QString& path : index_.rankedPaths) {
    const std::string name = path.toStdString();
    if (!index_.renamedFrom.contains(path)) {
      // Without --full-history, git simplifies the history of a path and may leave out commits
      // that touched it on a side branch.
      const qint64 commits = std::stoll(
          git({"rev-list", "--count", "--no-merges", "--full-history", "main", "--", name}));
      EXPECT_EQ(index_.stats.value(path).count(), commits) << name;
    }
    if (renamed.contains(path)) continue;
    qint64 added = 0;
    qint64 deleted = 0;
    std::stringstream lines(git(
        {"log", "--no-merges", "--full-history", "--numstat", "--format=", "main", "--", name}));
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty()) continue;
      std::stringstream fields(line);
      // For binary files numstat prints dashes instead of numbers; the extraction then fails and
      // both counts stay 0.
      qint64 a = 0, d = 0;
      fields >> a >> d;
      added += a;
      deleted += d;
    }
    EXPECT_EQ(index_.stats.value(path).add, added) << name;
    EXPECT_EQ(index_.stats.value(path).del, deleted) << name;
  }
}

TEST_F(DemoIndex, CommitsPerLocalDay) {
  std::map<QDate, qint64> perDay;
  // Merges are counted here, unlike in the per-path checks, which pass --no-merges.
  std::stringstream lines(git({"log", "--date=format-local:%Y-%m-%d", "--format=%ad", "main"}));
  std::string line;
  while (std::getline(lines, line))
    perDay[QDate::fromString(QString::fromStdString(line), Qt::ISODate)] += 1;
  ASSERT_EQ(index_.days.size(), qsizetype(perDay.size()));
  for (const auto& [date, count] : perDay)
    EXPECT_EQ(index_.days.value(date.startOfDay(Qt::LocalTime)), count)
        << date.toString().toStdString();
}

TEST_F(DemoIndex, TimelineAndOwnership) {
  EXPECT_EQ(index_.position.size(), report_.Timeline.size());
  // An id without a commit gets a position but no activity entry, so equal sizes mean that each
  // timeline id found its commit.
  EXPECT_EQ(index_.activity.size(), report_.Timeline.size());
  EXPECT_EQ(index_.ownership.size(), report_.Files.size());
  for (const File& file : report_.Files) {
    const qint64 commits = std::stoll(git({"rev-list", "--count", "--no-merges", "--full-history",
                                           "main", "--", file.Path.toStdString()}));
    EXPECT_EQ(index_.ownership.value(file.Path).total(), commits) << file.Path.toStdString();
  }
}

}  // namespace
