// The Store's change watch loop over real working-tree edits.
#include "core_app.h"

#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <fstream>

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// A store opened without a branch name gets this text when HEAD moves while an open sheet holds
// back the reload. One opened on a named branch gets kElsewhere instead.
const QString kFollowing = "HEAD changed. Waiting for the index to refresh.";
const QString kElsewhere = "Viewing a different revision. Open the checked-out branch to scan.";

// a.txt and b.txt change together three times, so do c.txt and d.txt.
struct Pairs {
  Repo repo;
  Pairs() {
    for (int i = 0; i < 3; ++i) {
      // Writing the round number gives every file new content each time; repeated text would leave
      // nothing to commit. Only a.txt and b.txt are staged for the first commit, which leaves
      // c.txt and d.txt to the second, so each pair ends with three shared commits.
      for (const char* path : {"a.txt", "b.txt", "c.txt", "d.txt"}) repo.write(path, std::to_string(i) + "\n");
      repo.git({"add", "a.txt", "b.txt"});
      repo.git({"commit", "-q", "-m", "ab"});
      repo.commit("cd " + std::to_string(i));
    }
  }
  QString root() const { return q(repo.root()); }
};

struct Posted {
  QString id, title, body;
};

class FakeNotifier : public Notifier {
 public:
  // Answers before returning, so whatever waits for the callback goes on without a bus or an event
  // loop.
  void post(const QString& id, const QString& title, const QString& body,
            std::function<void()> answered) override {
    posted.append({id, title, body});
    answered();
  }
  QList<Posted> posted;
};

class WatchTest : public ::testing::Test {
 protected:
  // The settings object is shared by the whole process, so recent entries left by one test would
  // otherwise reach the next.
  void SetUp() override { Settings::shared().set("recent", QStringList()); }
  // One test puts a script from a temporary folder in place of the engine. Resetting the path here
  // also covers a test that stops at a failed ASSERT.
  void TearDown() override { setEnginePath({}); }
  // A store showing `root`, with a fake notifier.
  void open(const QString& root, const QString& branch = {}) {
    // The notifier and the short interval are in place before the load, and drain lets the load
    // finish before the report is checked. At 10 ms a looping test sees several passes quickly.
    store.notifier = notifier;
    store.watchInterval = std::chrono::milliseconds(10);
    store.load(root, branch);
    store.drain();
    ASSERT_TRUE(store.report()) << store.error().toStdString();
  }
  Store store;
  std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
};

TEST_F(WatchTest, WithoutAReportNothingRuns) {
  const QUuid scan = store.scanID();
  // With true as the first argument the watch normally goes on until cancelled. Here drain returns
  // without a cancel, because there is no report to watch.
  store.monitor(true, true);
  store.drain();
  EXPECT_EQ(store.scanID(), scan);
  EXPECT_FALSE(store.scanDate().isValid());
}

TEST_F(WatchTest, AnEditGivesSuggestions) {
  Pairs fixture;
  open(fixture.root());
  // The mark is put on the very row the scan is about to suggest, so finding it gone later shows
  // that the scan cleared it.
  store.setDismissed({{"b.txt", "Ignored"}});
  fixture.repo.write("a.txt", "edited\n");
  // An untracked file has no history, so it appears among the dirty paths but adds no suggestion.
  fixture.repo.write("new.txt", "untracked\n");
  store.monitor(false, true);
  store.drain();
  EXPECT_EQ(store.scanFailure(), "");
  // These are git's short status lines: two status columns, a space, then the path. The leading
  // blank in " M" means changed in the working tree but not staged.
  EXPECT_EQ(store.dirty(), (QStringList{" M a.txt", "?? new.txt"}));
  ASSERT_EQ(store.candidates().size(), 1);
  const Suggestion& b = store.candidates()[0];
  EXPECT_EQ(b.id, "b.txt");
  EXPECT_EQ(b.source, "a.txt");
  EXPECT_EQ(b.shared, 3);
  EXPECT_TRUE(store.dismissed().isEmpty()) << "new rows forget the marks";
  EXPECT_TRUE(store.scanDate().isValid());
  EXPECT_TRUE(notifier->posted.isEmpty()) << "never on a loop's first pass";

  // A chosen source that is no longer changed falls back to all paths.
  store.setAdvisorSource("c.txt");
  store.monitor(false, false);
  store.drain();
  EXPECT_EQ(store.advisorSource(), "");
  EXPECT_EQ(store.candidates().size(), 1);
}

TEST_F(WatchTest, NotifiesNewSuggestionsAfterTheFirstScan) {
  Pairs fixture;
  open(fixture.root());
  fixture.repo.write("a.txt", "edited\n");
  const Task loop = store.monitor(true, true);
  // The first pass must be over before c.txt is edited. If it saw both edits at once, both rows
  // would belong to the first pass and nothing would be posted.
  ASSERT_TRUE(eventually([&] { return store.candidates().size() == 1; }));
  fixture.repo.write("c.txt", "edited\n");
  ASSERT_TRUE(eventually([&] { return !notifier->posted.isEmpty(); }));
  // The loop has no end of its own, so it is cancelled before drain waits for the remaining work.
  loop.cancel();
  store.drain();
  ASSERT_EQ(notifier->posted.size(), 1);
  EXPECT_EQ(notifier->posted[0].id, "review");
  EXPECT_EQ(notifier->posted[0].title, "Vistrel · Change Advisor");
  // The number counts all rows now listed, b.txt for a.txt and d.txt for c.txt, although only
  // d.txt is new. Later passes over the same rows post nothing more.
  EXPECT_EQ(notifier->posted[0].body, "Review 2 related files.");
  EXPECT_EQ(store.candidates().size(), 2);
}

TEST_F(WatchTest, ANewCommitWhileFollowingHeadReloadsByItself) {
  Pairs fixture;
  open(fixture.root());
  // Page and path are chosen before the commit so that the checks below can show the reload keeps
  // them.
  store.setPage(PageId::ChangeCoupling);
  store.setPath("a.txt");
  fixture.repo.write("e.txt", "new\n");
  const std::string head = fixture.repo.commit("later");
  store.monitor(false, false);
  store.drain();
  ASSERT_TRUE(store.report());
  EXPECT_EQ(store.report()->Tip, q(head));
  EXPECT_EQ(store.page(), 4);
  EXPECT_EQ(store.path(), "a.txt");
  EXPECT_EQ(store.scanFailure(), "");
  EXPECT_EQ(store.error(), "");
}

TEST_F(WatchTest, WaitsWhenHeadIsElsewhere) {
  struct Case {
    QString branch;
    QString title;  // an open source sheet keeps the window busy
    QString text;
  };
  // A named branch is never moved along by the watch. Without a name the store would reload, but
  // the open title makes it wait.
  const Case cases[] = {{"main", "", kElsewhere}, {"", "Commit", kFollowing}};
  for (const Case& c : cases) {
    Pairs fixture;
    open(fixture.root(), c.branch);
    const QString shown = store.report()->Tip;
    // A planted row shows that the pass itself empties the list when it cannot scan.
    store.setCandidates({{"x", "y", 1, 1}});
    store.setTitle(c.title);
    fixture.repo.write("e.txt", "new\n");
    fixture.repo.commit("later");
    store.monitor(false, false);
    store.drain();
    EXPECT_EQ(store.scanFailure(), c.text);
    EXPECT_TRUE(store.candidates().isEmpty());
    EXPECT_EQ(store.report()->Tip, shown) << "no reload";
    // Both cases use the same store, so a title left set would keep it busy beyond this case.
    store.setTitle("");
  }
}

TEST_F(WatchTest, ACleanFilterGivesTheScanMessage) {
  Pairs fixture;
  // cat would pass content through unchanged and no path is assigned to the filter, so its mere
  // presence in the configuration stops the scan. The report still loads, as open requires.
  fixture.repo.git({"config", "filter.tidy.clean", "cat"});
  open(fixture.root());
  store.monitor(false, false);
  store.drain();
  EXPECT_EQ(store.scanFailure(),
            "Scan unavailable because this repository configures a custom Git clean or process "
            "filter.\n");
  EXPECT_TRUE(store.candidates().isEmpty());
}

TEST_F(WatchTest, AFailedAutomaticReloadIsShownOnceAndNotRetried) {
  // The real engine, except that overview fails while the marker exists.
  const TempDir dir;
  const std::string engine = dir.path() + "/tessary";
  // Each call logs its subcommand on a line of its own before anything can fail, so failed runs
  // count too. exec hands the arguments, output and exit status over to the real engine. The
  // unnamed stream closes at the end of this statement, so the script is complete before it is
  // run.
  std::ofstream(engine) << "#!/bin/sh\necho \"$1\" >> \"" << dir.path() << "/log\"\n"
                        << "if [ \"$1\" = overview ] && [ -e \"" << dir.path() << "/marker\" ]; then\n"
                        << "  echo 'Broken overview' >&2; exit 1\nfi\nexec " << tessaryPath() << " \"$@\"\n";
  QFile::setPermissions(q(engine), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Set before open, so the first load is logged as well and is part of the overview counts below.
  setEnginePath(q(engine));
  // Reads the whole log afresh and compares complete lines. A log that does not exist yet counts
  // as 0.
  const auto count = [&](const QString& word) {
    QFile log(q(dir.path() + "/log"));
    log.open(QIODevice::ReadOnly);
    return QString::fromUtf8(log.readAll()).split('\n').count(word);
  };

  Pairs fixture;
  open(fixture.root());
  // Created only after open has succeeded, so the first overview works and the automatic one
  // fails.
  std::ofstream(dir.path() + "/marker") << "";
  fixture.repo.write("e.txt", "new\n");
  fixture.repo.commit("later");
  int alerts = 0;
  // A failed automatic reload belongs in scanFailure. This counter shows that it does not also
  // raise the error signal.
  QObject::connect(&store, &Store::errorChanged, [&] { ++alerts; });
  const Task loop = store.monitor(true, false);
  // As the main window does: a new scan id ends the loop.
  QObject::connect(&store, &Store::scanIDChanged, [loop] { loop.cancel(); });
  ASSERT_TRUE(eventually([&] { return store.scanFailure() == "Broken overview\n"; }));
  const int passes = count("watch");
  // Four further passes give a repeated reload the chance to happen; the overview count must still
  // be 2 after them.
  ASSERT_TRUE(eventually([&] { return count("watch") >= passes + 4; }));
  EXPECT_EQ(store.scanFailure(), "Broken overview\n");
  EXPECT_EQ(count("overview"), 2) << "the first load and one automatic reload";
  EXPECT_EQ(alerts, 0);

  // HEAD moves on: one more try, which now succeeds.
  QFile::remove(q(dir.path() + "/marker"));
  fixture.repo.write("f.txt", "new\n");
  const std::string head = fixture.repo.commit("again");
  ASSERT_TRUE(eventually([&] { return store.report()->Tip == q(head); }));
  loop.cancel();
  store.drain();
  EXPECT_EQ(count("overview"), 3);
  EXPECT_EQ(store.error(), "");
}

TEST(DesktopNotifier, WithoutABusNothingFails) {
  DesktopNotifier notifier(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
  bool answered = false;
  notifier.post("review", "t", "b", [&] { answered = true; });
  EXPECT_TRUE(answered);
}

TEST(DesktopNotifier, WithoutABusTheFallbackGetsTheMessage) {
  // Qt keeps connections by name and returns an existing one for a known name, so each test uses
  // its own.
  DesktopNotifier notifier(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none2"));
  QStringList shown;
  notifier.fallback = [&](const QString& title, const QString& body) { shown << title << body; };
  bool answered = false;
  notifier.post("review", "Vistrel", "2 files", [&] { answered = true; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(shown, QStringList({"Vistrel", "2 files"}));
}

// A stand-in notification service on a private bus.
class StandInService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public slots:
  // The slot name and parameter types make up the D-Bus signature: uint is u, QStringList is as,
  // QVariantMap is a{sv}. Changing one of them would make the call miss this slot.
  uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
    calls.append({app, QString::number(replaces), icon, summary, body,
                  QString::number(actions.size() + hints.size()), QString::number(timeout)});
    // The call is appended first, so the ids start at 42 and the next one is 43.
    return 41 + uint(calls.size());
  }

 public:
  QList<QStringList> calls;
};

TEST(DesktopNotifier, PostsAndReplacesThroughTheService) {
  QProcess daemon;
  // With --nofork the daemon stays this process's child and can be killed at the end.
  // --print-address writes the address that both connections need to standard output.
  daemon.start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address"});
  if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000)) GTEST_SKIP() << "no dbus-daemon";
  const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
  {
    // A separate connection name keeps the service apart from the client, so messages travel
    // through the daemon.
    QDBusConnection service = QDBusConnection::connectToBus(address, "service");
    ASSERT_TRUE(service.isConnected());
    StandInService standIn;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/Notifications", &standIn,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));

    DesktopNotifier notifier(QDBusConnection::connectToBus(address, "client"));
    int answered = 0;
    notifier.post("review", "Vistrel · Change Advisor", "Review 2 related files.", [&] { ++answered; });
    // The second post can name the notification it replaces only once the first reply has brought
    // its id.
    ASSERT_TRUE(eventually([&] { return answered == 1; }));
    notifier.post("review", "Vistrel · Change Advisor", "Review 3 related files.", [&] { ++answered; });
    ASSERT_TRUE(eventually([&] { return answered == 2; }));
    ASSERT_EQ(standIn.calls.size(), 2);
    EXPECT_EQ(standIn.calls[0], (QStringList{"Vistrel", "0", "", "Vistrel · Change Advisor",
                                             "Review 2 related files.", "0", "-1"}));
    EXPECT_EQ(standIn.calls[1][1], "42") << "replaces the earlier notification";
    EXPECT_EQ(standIn.calls[1][4], "Review 3 related files.");
  }
  // A connection closes only when no handle to it remains, which is why the block above ends
  // first.
  QDBusConnection::disconnectFromBus("service");
  QDBusConnection::disconnectFromBus("client");
  daemon.kill();
  daemon.waitForFinished();
}

}  // namespace

#include "store_watch_test.moc"
