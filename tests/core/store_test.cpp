// The Store against the real engine, on the demo and on fixture repositories.
#include "core_app.h"

#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"
#include "core/thread_pools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <fstream>

namespace {

// Every text `status` takes, in order.
QStringList statusesOf(Store& store, const std::function<void()>& action) {
  QStringList seen;
  const auto connection =
      QObject::connect(&store, &Store::statusChanged, [&] { seen.append(store.status()); });
  action();
  // The connection must last until the queued work is done; the statuses sent after action()
  // returns would be missed otherwise. It ends before seen goes out of scope.
  store.drain();
  QObject::disconnect(connection);
  return seen;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

// The settings outlive each store and are shared by all tests in the process, so every test of the
// fixture starts from these two values.
void resetSettings() {
  Settings::shared().set("recent", QStringList());
  Settings::shared().set("showInspector", true);
}

// A history where a.txt and b.txt change together three times and c.txt alone.
struct Coupled {
  Repo repo;
  Coupled() {
    // Each round writes a new number, so both files really change in each commit. With the last
    // commit the history has four, dated from 1700000000 to 1700000300.
    for (int i = 0; i < 3; ++i) {
      repo.write("a.txt", std::to_string(i) + "\n");
      repo.write("b.txt", std::to_string(i) + "\n");
      repo.commit("pair " + std::to_string(i), {"Ann", "ann@x", 1700000000 + i * 60});
    }
    repo.write("c.txt", "alone\n");
    repo.commit("alone", {"Ann", "ann@x", 1700000300});
  }
  QString root() const { return q(repo.root()); }
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { resetSettings(); }
  void TearDown() override { setEnginePath({}); }
};

TEST_F(StoreTest, ReadsAndWritesItsTwoSettings) {
  {
    Store store;
    EXPECT_TRUE(store.inspector());
    EXPECT_TRUE(store.recent().isEmpty());
    int announced = 0;
    QObject::connect(&store, &Store::inspectorChanged, [&] { ++announced; });
    store.setInspector(false);
    store.setInspector(false);  // an equal value still announces
    EXPECT_EQ(announced, 2);
  }
  const QStringList eight{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
  Settings::shared().set("recent", eight);
  // The first store is gone by now, so the value false can only come from the settings.
  Store next;
  EXPECT_FALSE(next.inspector());
  EXPECT_EQ(next.recent(), eight) << "not shortened when read";
}

TEST_F(StoreTest, CutoffAndVisibleCandidates) {
  Store store;
  // Until a number of days is set, the cutoff lies in year 1 and so leaves out no real commit.
  EXPECT_EQ(store.cutoff().date().year(), 1);
  store.setDays(30);
  // Today counts as one of the 30 days, so the window starts 29 days back at the start of the day.
  EXPECT_EQ(store.cutoff(), QDate::currentDate().addDays(-29).startOfDay());
  store.setCandidates({{"x", "a", 3, 4}, {"y", "a", 3, 5}, {"z", "a", 3, 6}});
  EXPECT_EQ(store.visibleCandidates().size(), 3);
  // Dismissal goes by the id of a suggestion, and the others keep their order.
  store.setDismissed({{"y", "Ignored"}});
  const QList<Suggestion> visible = store.visibleCandidates();
  ASSERT_EQ(visible.size(), 2);
  EXPECT_EQ(visible[0].id, "x");
  EXPECT_EQ(visible[1].id, "z");
}

TEST_F(StoreTest, LoadsTheDemoThenAnswersFromTheCache) {
  Store store;
  // Page and path are moved off their defaults first, so the checks after the load show that it
  // resets them.
  store.setPage(PageId::Contributors);
  store.setPath("web/");
  const QStringList first = statusesOf(store, [&] { store.load(""); });
  EXPECT_EQ(first, (QStringList{"Opening repository…", "Reading commit history…",
                                "Measuring tracked files…", ""}));
  ASSERT_TRUE(store.report());
  const QString root = store.report()->Root;
  EXPECT_TRUE(root.contains("/Vistrel/Demo-Duzez-"));
  EXPECT_FALSE(root.contains('\n'));
  EXPECT_EQ(store.recent(), QStringList{root});
  EXPECT_EQ(Settings::shared().list("recent"), QStringList{root});
  // A load leaves the timeline at its last entry.
  EXPECT_EQ(store.step(), store.report()->Timeline.size() - 1);
  EXPECT_EQ(store.page(), 0);
  EXPECT_EQ(store.path(), "");
  ASSERT_TRUE(store.index());
  EXPECT_TRUE(store.followsHead);
  EXPECT_EQ(store.error(), "");

  const QUuid scan = store.scanID();
  const QStringList second = statusesOf(store, [&] { store.load(root); });
  // The steps for reading history and measuring files are missing because the cached answer is
  // used. The scan still gets a new id.
  EXPECT_EQ(second, (QStringList{"Opening repository…", ""}));
  EXPECT_NE(store.scanID(), scan);
  EXPECT_EQ(store.recent(), QStringList{root}) << "moved to the front, not repeated";

  // A refresh computes again.
  const QStringList refreshed = statusesOf(store, [&] { store.load(root, "", true); });
  EXPECT_TRUE(refreshed.contains("Reading commit history…"));
}

TEST_F(StoreTest, KeepsSixRecentRootsNewestFirst) {
  Settings::shared().set("recent", QStringList{"/a", "/b/", "/c", "/d", "/e", "/f", "/g"});
  Coupled fixture;
  Store store;
  store.load(fixture.root() + "/");
  store.drain();
  ASSERT_TRUE(store.report()) << store.error().toStdString();
  // Seven stored roots plus the new one are cut to six, so "/f" and "/g" drop off the end.
  // Trailing slashes are kept as they are.
  EXPECT_EQ(store.recent(), (QStringList{fixture.root() + "/", "/a", "/b/", "/c", "/d", "/e"}));
}

TEST_F(StoreTest, WritesTheRecentListAfterTheReportIsShownAndBeforeItGoes) {
  Coupled fixture;
  const QString root = fixture.root();
  // One pass writes the list through drain(), the other through the destructor of the store.
  for (const bool drained : {true, false}) {
    Settings::shared().set("recent", QStringList{"/a"});
    QStringList written;  // what the settings hold when the status clears
    {
      Store store;
      // Reads the settings at the moment the status clears. Finding the old list there proves that
      // the write comes after the report is shown.
      QObject::connect(&store, &Store::statusChanged, [&] {
        if (store.status().isEmpty()) written = Settings::shared().list("recent");
      });
      store.load(root);
      // Apply the load's result alone; the write stays queued behind it.
      threadPool(Pool::Engine).waitForDone();
      // With the worker finished, its result waits as a queued call. Delivering only such calls
      // applies it without the drain that would also force the write.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
      ASSERT_TRUE(store.report()) << store.error().toStdString();
      EXPECT_EQ(store.recent(), (QStringList{root, "/a"}));
      EXPECT_EQ(written, QStringList{"/a"}) << drained;
      if (drained) store.drain();
    }
    // Drained, or when the store goes with the write still queued.
    EXPECT_EQ(Settings::shared().list("recent"), (QStringList{root, "/a"})) << drained;
  }
}

TEST_F(StoreTest, AFailingLoadKeepsTheReportAndShowsTheEngineText) {
  Coupled fixture;
  Store store;
  store.load(fixture.root());
  store.drain();
  ASSERT_TRUE(store.report());
  // A page other than the first, so a failed load that reset the page would be noticed.
  store.setPage(PageId::Hotspots);
  store.load("relative/folder");
  store.drain();
  // The text is the engine's own, line break included.
  EXPECT_EQ(store.error(), "The repository root must be an absolute path.\n");
  EXPECT_EQ(store.status(), "");
  ASSERT_TRUE(store.report());
  EXPECT_EQ(store.report()->Root, fixture.root());
  EXPECT_EQ(store.page(), 3);
}

TEST_F(StoreTest, ACancelledLoadChangesNothing) {
  const TempDir dir;
  const std::string engine = dir.path() + "/tessary";
  // The script reports progress, leaves its pid and then sleeps, so the load cannot finish by
  // itself before it is cancelled.
  std::ofstream(engine) << "#!/bin/sh\nprintf '{\"progress\":\"Reading commit history…\"}\\n'\n"
                           "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 600\n";
  QFile::setPermissions(q(engine), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setEnginePath(q(engine));
  Store store;
  // This text has to survive both the start of the load and its cancellation.
  store.setError("earlier");
  store.load("/somewhere");
  ASSERT_TRUE(eventually([&] { return QFile::exists(q(dir.path() + "/pid")); }));
  // What the status bar's "Cancel" does.
  store.job->cancel();
  store.setStatus("");
  // Gives a late result the chance to arrive, so the checks below would catch one that was still
  // applied.
  store.drain();
  EXPECT_EQ(store.status(), "");
  EXPECT_EQ(store.error(), "earlier");
  EXPECT_FALSE(store.report());
}

TEST_F(StoreTest, OnlyTheNewestLoadReachesTheStore) {
  Coupled one, two;
  Store store;
  store.load(one.root());
  // Starts while the first load is still open. The first must leave no trace, not even in the
  // recent list.
  store.load(two.root());
  store.drain();
  ASSERT_TRUE(store.report());
  EXPECT_EQ(store.report()->Root, two.root());
  EXPECT_EQ(store.recent(), QStringList{two.root()});
}

TEST_F(StoreTest, AReloadReleasesThePreviousReportAndIndex) {
  Coupled fixture;
  Store store;
  store.load(fixture.root());
  store.drain();
  ASSERT_TRUE(store.index());
  // A weak pointer watches the index without keeping it alive; a shared one would make the check
  // for its release fail.
  const std::weak_ptr<const Index> previous = store.index();
  const qsizetype commits = store.report()->Commits.size();
  fixture.repo.write("c.txt", "again\n");
  fixture.repo.commit("again", {"Ann", "ann@x", 1700000400});
  store.load(fixture.root(), "", true);
  store.drain();
  EXPECT_TRUE(previous.expired()) << "nothing holds the replaced index";
  ASSERT_TRUE(store.index());
  ASSERT_TRUE(store.report());
  EXPECT_EQ(store.report()->Commits.size(), commits + 1);
  // The lookup holds one entry for each commit, so it has to grow along with the report.
  EXPECT_EQ(store.index()->lookup.size(), commits + 1);
}

TEST_F(StoreTest, OpenLoadsTheChosenFolder) {
  Coupled fixture;
  Store store;
  // An empty choice stands for a dismissed folder dialog.
  store.chooseFolder = [] { return QString(); };
  store.load(fixture.root());
  store.open();  // dismissed: the running load goes on
  store.drain();
  ASSERT_TRUE(store.report());
  Coupled other;
  store.chooseFolder = [&] { return other.root(); };
  store.open();
  // The status is set within open() itself, before any queued work has run.
  EXPECT_EQ(store.status(), "Opening repository…");
  store.drain();
  EXPECT_EQ(store.report()->Root, other.root());
}

TEST_F(StoreTest, FollowsHeadOnlyWithoutABranch) {
  Coupled fixture;
  Store store;
  struct Step {
    QString branch;
    bool refresh;
    bool follows;
  };
  // Only the branch decides: the two refreshes with a branch do not follow the head. One store
  // runs all steps, so the flag must switch on and off again.
  const Step steps[] = {{"main", false, false}, {"main", true, false}, {"", false, true},
                        {"main", true, true}};
  for (const Step& step : steps) {
    store.load(fixture.root(), step.branch, step.refresh);
    store.drain();
    EXPECT_EQ(store.followsHead, step.follows) << step.branch.toStdString() << step.refresh;
  }
}

TEST_F(StoreTest, LoadsADetachedHead) {
  Coupled fixture;
  fixture.repo.git({"checkout", "-q", "--detach", "HEAD~1"});
  Store store;
  store.load(fixture.root());
  store.drain();
  ASSERT_TRUE(store.report()) << store.error().toStdString();
  EXPECT_EQ(store.report()->Branch, "Detached HEAD");
  // The fixture has four commits, and the head was moved back by one.
  EXPECT_EQ(store.report()->Commits.size(), 3);
}

TEST_F(StoreTest, DetailRequestsSupersedeEachOther) {
  Coupled fixture;
  Store store;
  store.load(fixture.root());
  store.drain();
  const QString root = fixture.root();
  const QString head = q(fixture.repo.head());
  const auto blob = [&](const char* path) {
    // Git names the stored content of the file at the head. Its output ends in a line break, which
    // must not become part of the id.
    return q(fixture.repo.git({"rev-parse", std::string("HEAD:") + path})).trimmed();
  };
  store.show("a.txt", {"source", root, blob("a.txt")});
  store.show("c.txt", {"source", root, blob("c.txt")});
  // Set by the call itself, before either answer can be applied. Of the two requests only the
  // second may fill the detail.
  EXPECT_EQ(store.detail(), "Loading…");
  store.drain();
  EXPECT_EQ(store.title(), "c.txt");
  EXPECT_EQ(store.detail(), "alone\n");
  EXPECT_FALSE(store.isPatch());

  store.show("", {"show", root, head});
  EXPECT_EQ(store.title(), "Commit");
  // Title and kind follow from the request and stand at once, while the text is still loading.
  EXPECT_TRUE(store.isPatch());
  EXPECT_EQ(store.detail(), "Loading…");
  store.drain();
  EXPECT_TRUE(store.detail().startsWith("commit " + head));

  fixture.repo.write("empty.txt", "");
  fixture.repo.commit("empty");
  store.show("empty", {"source", root, blob("empty.txt")});
  store.drain();
  // An empty answer is replaced by a sentence, so it cannot be taken for a text that is still
  // loading.
  EXPECT_EQ(store.detail(), "No changes or empty file");

  store.show("bad", {"show", root, "zz"});
  store.drain();
  EXPECT_EQ(store.title(), "bad");
  // A failed request shows the engine's text in the detail itself and leaves the store's error
  // untouched.
  EXPECT_EQ(store.detail(), "Invalid object\n");
  EXPECT_EQ(store.error(), "");
}

TEST_F(StoreTest, SelectAndTravel) {
  Coupled fixture;
  // Takes the 40 hex digits of the root commit and drops the line break behind them.
  const std::string first = fixture.repo.git({"rev-list", "--max-parents=0", "HEAD"}).substr(0, 40);
  fixture.repo.git({"checkout", "-q", "-b", "side"});
  fixture.repo.write("side.txt", "x\n");
  const std::string side = fixture.repo.commit("side");
  fixture.repo.git({"checkout", "-q", "main"});
  // --no-ff forces a merge commit, so the side commit is in the history but not on the line of
  // first parents.
  fixture.repo.git({"merge", "-q", "--no-ff", "-m", "merge", "side"});

  Store store;
  store.travel(q(first));
  EXPECT_EQ(store.page(), 0) << "nothing before a load";
  store.load(fixture.root());
  store.drain();
  // Closed first, so that select() has to open the inspector and store the setting.
  store.setInspector(false);
  store.select("b.txt");
  EXPECT_EQ(store.path(), "b.txt");
  EXPECT_TRUE(store.inspector());
  EXPECT_TRUE(Settings::shared().flag("showInspector"));

  store.travel(q(side));
  EXPECT_EQ(store.page(), 0) << "off the first-parent timeline";
  EXPECT_EQ(store.step(), store.report()->Timeline.size() - 1);
  store.travel(q(first));
  // The root commit is the oldest on the timeline, hence step 0, and travelling to it also
  // switches the page.
  EXPECT_EQ(store.page(), 2);
  EXPECT_EQ(store.step(), 0);
}

TEST_F(StoreTest, KeepsTheImportGraphOfTheTip) {
  Coupled fixture;
  fixture.repo.write("go.mod", "module example.com/m\n");
  fixture.repo.write("x/x.go", "package x\n");
  // This import makes y a user of x, so the graph has a real edge to find.
  fixture.repo.write("y/y.go", "package y\nimport \"example.com/m/x\"\n");
  fixture.repo.commit("go");
  Store store;
  store.load(fixture.root());
  store.drain();
  // A copy, because the store replaces its own report on the next load and the old one is still
  // needed below.
  const Report shown = *store.report();

  QObject page;
  JobTracker jobs(&page);
  std::optional<Outcome<ModuleGraph>> got;
  store.graph(shown, jobs, [&](const Outcome<ModuleGraph>& outcome) { got = outcome; });
  store.drain();
  ASSERT_TRUE(got && got->ok()) << (got ? got->error().description.toStdString() : "");
  ASSERT_TRUE(store.graphCache);
  // Emptied first, and no drain follows the second call, so the answer must have been given within
  // graph() itself.
  got.reset();
  store.graph(shown, jobs, [&](const Outcome<ModuleGraph>& outcome) { got = outcome; });
  EXPECT_TRUE(got && got->ok()) << "answered from the cache at once";

  // An answer for a tip the store no longer shows is dropped.
  store.graph(shown, jobs, [](const Outcome<ModuleGraph>&) {});
  fixture.repo.write("z.txt", "z\n");
  fixture.repo.commit("later");
  store.load(fixture.root());
  store.drain();
  EXPECT_FALSE(store.graphCache) << "a load empties the cache";
  got.reset();
  // Asks with the report of the old tip after the store has moved on. The caller is told it was
  // cancelled, and the cache stays empty, so the old graph cannot be shown for the new tip.
  store.graph(shown, jobs, [&](const Outcome<ModuleGraph>& outcome) { got = outcome; });
  store.drain();
  ASSERT_TRUE(got);
  EXPECT_TRUE(!got->ok() && got->error().cancelled());
  EXPECT_FALSE(store.graphCache);
}

}  // namespace
