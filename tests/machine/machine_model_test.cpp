// The time machine's rules without widgets: the folder tree builder, the
// transport buttons, playback, the date picker, the commit menu, removed
// paths, animation lengths, the snapshot cache and the outline model. Tokyo,
// so a commit's calendar day differs from its UTC day.

#include <QAbstractItemModelTester>
#include <QTest>

#include "../core/records_build.h"
#include "core/tree_node.h"
#include "machine/machine_model.h"
#include "machine/snapshot_tree_model.h"
#include "support/pinned.h"

using machine::Motion;
using machine::Transport;

namespace {

// Being at namespace scope, this object is constructed before main runs and lives until exit, so
// it is there before the first test builds a date.
const Pinned pinned("Asia/Tokyo", "en_US.UTF-8");

QList<File> files(const QStringList& paths) {
  QList<File> list;
  for (const QString& path : paths) list << file(path);
  return list;
}

// "id" of each node of a level, "(name)" when the name is not its last
// component, "=path" for a file of another path, children in brackets.
QString outline(const QList<TreeNode>& nodes) {
  // A level is flattened in the order the builder returned it, without sorting here, so the
  // expected strings in tree_data also check the order of nodes.
  QStringList parts;
  for (const TreeNode& node : nodes) {
    QString text = node.id;
    if (node.name != node.id.section(u'/', -1)) text += u'(' + node.name + u')';
    // The path is printed just when it differs from the id: the file "a//b" has the id a/b and
    // prints as "a/b=a//b", while "a/x.txt" prints as its id alone.
    if (node.file) text += node.file->Path == node.id ? QString() : QStringLiteral("=") + node.file->Path;
    // A node that has a children list prints brackets even if the list is empty, so an empty
    // folder "a[]" could not pass for a file "a".
    if (node.children) text += u'[' + outline(*node.children) + u']';
    parts << text;
  }
  return parts.join(QStringLiteral(", "));
}

// A timeline of one commit a day at 09:00 Tokyo time from Jan 10, 2025,
// oldest first; `missing` positions are left out of the commits.
struct Days {
  Report report;
  Index index;
};
// Position i falls on January 10 + i, so ten commits cover January 10 to 19. The count must be at
// least 1, because the tip is read with last().
Days daily(int count, const QList<int>& missing = {}) {
  Report r;
  for (int i = 0; i < count; ++i) {
    // The number is padded to nine digits, as in c000000009, so sorting hashes as text gives
    // timeline order. Below position 100 the first eight characters are the same "c0000000".
    const QString hash = QStringLiteral("c%1").arg(i, 9, 10, QChar('0'));
    r.Timeline << hash;
    // A missing position keeps its hash in Timeline and just lacks a record in Commits. Prepending
    // puts the newest commit first there, the reverse of Timeline.
    if (!missing.contains(i))
      r.Commits.prepend(commit(hash, local(2025, 1, 10 + i, 9), {change(QStringLiteral("f%1.txt").arg(i))}));
  }
  r.Tip = r.Timeline.last();
  return {r, Index(r)};
}

}  // namespace

// Lets QTest carry the enum through addColumn and QFETCH. The macro has to stand outside any
// namespace and ahead of the first such use.
Q_DECLARE_METATYPE(Transport)

class MachineModelTest : public QObject {
  Q_OBJECT

 private slots:
  void tree_data() {
    QTest::addColumn<QStringList>("paths");
    // How many leading path components the caller has already used up. At depth 1 "a/x.txt" is
    // grouped by x.txt, while its id stays the whole path from the root.
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QStringList{} << 0 << "";
    QTest::newRow("folders and files in code-point order")
        << QStringList{"b.txt", "a/x.txt", "a/y/z.txt", "C.md"} << 0 << "C.md, a[a/x.txt, a/y[a/y/z.txt]], b.txt";
    // The input has b.c before a.c and the expected children are a.c, b.c, so the order by code
    // point applies inside a folder as well.
    QTest::newRow("group keeps input order, id from its first file")
        << QStringList{"src/b.c", "src/a.c"} << 0 << "src[src/a.c, src/b.c]";
    QTest::newRow("empty components are dropped")
        << QStringList{"a//b", "/c"} << 0 << "a[a/b=a//b], c=/c";
    QTest::newRow("a deeper level")
        << QStringList{"a/x.txt", "a/y/z.txt"} << 1 << "a/x.txt, a/y[a/y/z.txt]";
    // A path that is both a file and a folder: its group's first file decides.
    QTest::newRow("folder first") << QStringList{"a/b", "a"} << 0 << "a[a/b]";
    // The mirror of the row above: with "a" first the node is a file, and "a/b" does not show up
    // in the tree. Swapping the two inputs changes the result.
    QTest::newRow("file first") << QStringList{"a", "a/b"} << 0 << "a";
    // "/" splits into empty components alone, so it has no name to stand under and yields no node.
    QTest::newRow("no components") << QStringList{"/", "x"} << 0 << "x";
    // U+1F600 (a surrogate pair in UTF-16) goes after U+FF21 in code points.
    QTest::newRow("beyond the basic plane")
        << QStringList{QStringLiteral("\U0001F600.txt"), QStringLiteral("\uFF21.txt")} << 0
        << QStringLiteral("\uFF21.txt, \U0001F600.txt");
  }
  void tree() {
    QFETCH(QStringList, paths);
    QFETCH(int, depth);
    QFETCH(QString, expected);
    QCOMPARE(outline(TreeNode::build(files(paths), depth)), expected);
  }

  void transport_data() {
    QTest::addColumn<Transport>("button");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<bool>("playing");
    // The number of timeline entries, so the tip is count - 1: position 9 in the rows with ten
    // entries.
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("nextStep");
    QTest::addColumn<bool>("nextPlaying");
    QTest::newRow("first stops") << Transport::First << 5LL << true << 10LL << 0LL << false;
    QTest::newRow("back") << Transport::Back << 5LL << true << 10LL << 4LL << false;
    QTest::newRow("back at 0") << Transport::Back << 0LL << false << 10LL << 0LL << false;
    QTest::newRow("forward") << Transport::Forward << 5LL << false << 10LL << 6LL << false;
    QTest::newRow("forward at the tip") << Transport::Forward << 9LL << false << 10LL << 9LL << false;
    QTest::newRow("forward past the end") << Transport::Forward << 15LL << false << 10LL << 9LL << false;
    // Back takes one off the given step and does not first pull it to the tip, so 15 becomes 14,
    // still past the end. Forward from 15 lands on 9.
    QTest::newRow("back past the end") << Transport::Back << 15LL << false << 10LL << 14LL << false;
    QTest::newRow("last") << Transport::Last << 2LL << true << 10LL << 9LL << false;
    QTest::newRow("play") << Transport::PlayPause << 3LL << false << 10LL << 3LL << true;
    QTest::newRow("play at the tip starts over") << Transport::PlayPause << 9LL << false << 10LL << 0LL << true;
    QTest::newRow("pause") << Transport::PlayPause << 3LL << true << 10LL << 3LL << false;
    QTest::newRow("pause at the tip stays") << Transport::PlayPause << 9LL << true << 10LL << 9LL << false;
    QTest::newRow("one entry: last") << Transport::Last << 0LL << false << 1LL << 0LL << false;
    QTest::newRow("one entry: forward") << Transport::Forward << 0LL << false << 1LL << 0LL << false;
    // With one entry the tip is also position 0, so starting over leaves the step at 0 and still
    // turns playback on. The next tick over a displayed snapshot stops it, as "one entry stops" in
    // playback_data shows.
    QTest::newRow("one entry: play") << Transport::PlayPause << 0LL << false << 1LL << 0LL << true;
  }
  void transport() {
    QFETCH(Transport, button);
    QFETCH(qint64, step);
    QFETCH(bool, playing);
    QFETCH(qint64, count);
    const Motion next = machine::transport(button, {step, playing}, count);
    QTEST(next.step, "nextStep");
    QTEST(next.playing, "nextPlaying");
  }

  void playback_data() {
    QTest::addColumn<qint64>("step");
    QTest::addColumn<bool>("displayed");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("nextStep");
    QTest::addColumn<bool>("nextPlaying");
    QTest::newRow("advances") << 3LL << true << 10LL << 4LL << true;
    // A tick that comes before the snapshot is displayed changes nothing and keeps playing, so
    // slow loads delay playback instead of skipping commits.
    QTest::newRow("waits while loading") << 3LL << false << 10LL << 3LL << true;
    QTest::newRow("stops at the tip") << 9LL << true << 10LL << 9LL << false;
    QTest::newRow("one entry stops") << 0LL << true << 1LL << 0LL << false;
  }
  void playback() {
    QFETCH(qint64, step);
    QFETCH(bool, displayed);
    QFETCH(qint64, count);
    const Motion next = machine::playbackTick({step, true}, count, displayed);
    QTEST(next.step, "nextStep");
    QTEST(next.playing, "nextPlaying");
    // The same inputs with playing off: a tick that arrives after a pause must not move the
    // position.
    QCOMPARE(machine::playbackTick({step, false}, count, displayed).step, step);
  }

  void intervals() {
    // Milliseconds between ticks, 1000 divided by the speed: speed 5 gives 200.
    QCOMPARE((QList<int>{machine::interval(1), machine::interval(2), machine::interval(5), machine::interval(10)}),
             (QList<int>{1000, 500, 200, 100}));
  }

  void dates_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<qint64>("expected");  // -1: nothing happens
    // January 12 is position 2, the commit already shown, so there is no step at all. That differs
    // from a step of 0, which would be a move to the first commit.
    QTest::newRow("same day as the shown commit") << QDate(2025, 1, 12) << 2LL << QList<int>{} << -1LL;
    QTest::newRow("a day with a commit") << QDate(2025, 1, 14) << 2LL << QList<int>{} << 4LL;
    QTest::newRow("before the first commit") << QDate(2024, 12, 1) << 2LL << QList<int>{} << 0LL;
    QTest::newRow("after the tip") << QDate(2026, 3, 1) << 2LL << QList<int>{} << 9LL;
    QTest::newRow("the tip's day") << QDate(2025, 1, 19) << 2LL << QList<int>{} << 9LL;
    // Position 4 is January 14 but has no commit record, so the latest known commit not after that
    // day wins: position 3, January 13.
    QTest::newRow("a commit the lookup lacks never matches") << QDate(2025, 1, 14) << 2LL << QList<int>{4} << 3LL;
    // Positions 0 and 1 are unknown and position 2 is already January 12, so no known commit lies
    // on or before January 11 and the result falls back to 0.
    QTest::newRow("nothing in the lookup before") << QDate(2025, 1, 11) << 5LL << QList<int>{0, 1} << 0LL;
  }
  void dates() {
    QFETCH(QDate, day);
    QFETCH(qint64, shown);
    QFETCH(QList<int>, missing);
    QFETCH(qint64, expected);
    const Days d = daily(10, missing);
    // The shown position has a commit record in each row, so the fallback of commitOf to the
    // newest commit, checked in commits(), does not come into play here.
    const std::optional<Commit> commit = machine::commitOf(d.report, &d.index, d.report.Timeline.at(shown));
    const std::optional<qint64> step = machine::stepForDay(day, commit, d.report, d.index);
    QCOMPARE(step.value_or(-1), expected);
  }

  void commits() {
    const Days d = daily(10, {7});
    // The id at the position; a step past the end is the tip.
    QCOMPARE(machine::hashAt(d.report, 3), d.report.Timeline.at(3));
    QCOMPARE(machine::hashAt(d.report, 40), d.report.Tip);
    QCOMPARE(machine::commitOf(d.report, &d.index, d.report.Timeline.at(3))->Hash, d.report.Timeline.at(3));
    // An id no commit has falls back to the newest commit.
    QCOMPARE(machine::commitOf(d.report, &d.index, QStringLiteral("nope"))->Hash, d.report.Commits.first().Hash);

    const QList<machine::MenuItem> menu = machine::commitMenu(d.report, d.index);
    // Position 7 has no record but still gets its entry, so the menu has as many items as the
    // timeline.
    QCOMPARE(menu.size(), 10);
    QCOMPARE(menu.first().hash, d.report.Tip);
    // The first eight characters of the hash, a space, then the message. The menu runs newest
    // first, so item k is position 9 - k.
    QCOMPARE(menu.first().label, QStringLiteral("c0000000 message c000000009"));
    QCOMPARE(menu.at(2).label, QStringLiteral("c0000000 "));  // position 7 is not in the lookup
    const Days many = daily(130);
    const QList<machine::MenuItem> last100 = machine::commitMenu(many.report, many.index);
    // The menu stops at the 100 newest: from position 129 down to 129 - 99 = 30.
    QCOMPARE(last100.size(), 100);
    QCOMPARE(last100.last().hash, many.report.Timeline.at(30));
  }

  void removedAndMarks() {
    const std::optional<Commit> c =
        commit("h", 0, {change("kept.txt", 3, 1), change("gone.txt", 0, 9), change("kept.txt", 7, 7)});
    // A change counts as removed when its path is not in the snapshot's files. Both changes of
    // kept.txt are dropped for that reason, and other.txt, which has no change, adds nothing.
    const QList<Change> removed = machine::removedFrom(c, files({"kept.txt", "other.txt"}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().Path, QStringLiteral("gone.txt"));
    const QHash<QString, Change> byPath = machine::changesByPath(c);
    // kept.txt appears twice in the commit, as 3/1 and 7/7, and the first entry is the one kept.
    // The sign is U+2212, not a hyphen, so a plain "-" would fail the comparison.
    QCOMPARE(machine::markText(byPath.value("kept.txt")), QStringLiteral("+3 \u22121"));
    QCOMPARE(machine::markText(Change{"bin", {}, 0, 0}), QStringLiteral("+0 \u22120"));
  }

  void animation_data() {
    QTest::addColumn<bool>("reduce");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("seconds");
    QTest::newRow("still") << false << 2 << false << 10 << 10 << false << 1 << 0.38;
    QTest::newRow("playing at 1") << false << 2 << false << 10 << 10 << true << 1 << 0.45;
    // The playing rows fit the smaller of 0.45 and four fifths of the tick interval: 500 ms at
    // speed 2 gives 0.4 and 100 ms at speed 10 gives 0.08, while 1000 ms at speed 1 would give 0.8
    // and is capped. The animation thus ends before the next tick.
    QTest::newRow("playing at 2") << false << 2 << false << 10 << 10 << true << 2 << 0.4;
    QTest::newRow("playing at 10") << false << 2 << false << 10 << 10 << true << 10 << 0.08;
    QTest::newRow("499 files") << false << 2 << false << 499 << 499 << false << 1 << 0.38;
    // Either side reaching 500 files is enough to turn the animation off; the two counts are not
    // added up, as 499 and 499 still animate.
    QTest::newRow("500 before") << false << 2 << false << 500 << 10 << false << 1 << 0.0;
    QTest::newRow("500 after") << false << 2 << false << 10 << 500 << false << 1 << 0.0;
    QTest::newRow("first load") << false << 2 << true << 0 << 10 << false << 1 << 0.0;
    QTest::newRow("reduce motion") << true << 2 << false << 10 << 10 << false << 1 << 0.0;
    QTest::newRow("source mode") << false << 0 << false << 10 << 10 << false << 1 << 0.0;
  }
  void animation() {
    QFETCH(bool, reduce);
    QFETCH(int, mode);
    QFETCH(bool, first);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, playing);
    QFETCH(int, speed);
    QFETCH(double, seconds);
    const double got = machine::animationSeconds({reduce, mode, first, before, after, playing, speed});
    QVERIFY2(qAbs(got - seconds) < 1e-9, qPrintable(QString::number(got)));
  }

  void cache() {
    const Days d = daily(10);
    const QList<File> snapshot = files({"a"});
    QHash<QString, QList<File>> nearby;
    for (const int position : {2, 3, 4, 6}) nearby.insert(d.report.Timeline.at(position), snapshot);
    nearby.insert(QStringLiteral("unknown"), snapshot);
    // Around position 4 just the neighbours 3 to 5 may stay, so 2 and 6 go, and so does "unknown",
    // which has no position in the index. The entry for 4 is replaced by the snapshot passed in,
    // hence "b" below.
    nearby = machine::pruned(nearby, d.index, 4, d.report.Timeline.at(4), files({"b"}));
    QStringList kept = nearby.keys();
    // QHash returns its keys in no fixed order, so they are sorted before the comparison.
    kept.sort();
    QCOMPARE(kept, (QStringList{d.report.Timeline.at(3), d.report.Timeline.at(4)}));
    QCOMPARE(nearby.value(d.report.Timeline.at(4)).first().Path, QStringLiteral("b"));

    // Ahead: the next position, unless it is cached, the tip or past the end.
    QCOMPARE(machine::prefetchFor(d.report, 4, {}), d.report.Timeline.at(5));
    QCOMPARE(machine::prefetchFor(d.report, 4, {{d.report.Timeline.at(5), snapshot}}), QString());
    QCOMPARE(machine::prefetchFor(d.report, 7, {}), d.report.Timeline.at(8));
    // The next position is 9, the tip, so nothing is fetched; position 8 in the line above is the
    // last one worth fetching ahead.
    QCOMPARE(machine::prefetchFor(d.report, 8, {}), QString());
    QCOMPARE(machine::prefetchFor(d.report, 9, {}), QString());
  }

  void outlineModel() {
    SnapshotTreeModel model;
    // Attached before the first setSnapshot, so it checks the model's signals and indexes through
    // each later change and reports a broken one as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<File> snapshot = files({"b.txt", "src/app/main.c", "src/readme.md", "Z.md"});
    model.setSnapshot(snapshot, QString(), {{"src/readme.md", change("src/readme.md", 3, 1)}},
                      {change("gone.txt", 0, 4)});
    QCOMPARE(model.rowCount(), 4);  // Z.md, b.txt, src, then the removed row
    const QModelIndex src = model.indexOfFolder("src");
    QVERIFY(src.isValid());
    // Folders cannot be selected and carry an empty path, so a view cannot hand a folder on as if
    // it were a file.
    QCOMPARE(model.flags(src) & Qt::ItemIsSelectable, Qt::NoItemFlags);
    QCOMPARE(src.data(SnapshotTreeModel::PathRole).toString(), QString());
    const QModelIndex readme = model.indexOfPath("src/readme.md");
    QCOMPARE(readme.parent(), src);
    QCOMPARE(readme.data(SnapshotTreeModel::MarkRole).toString(), QStringLiteral("+3 \u22121"));
    QCOMPARE(readme.data(Qt::ToolTipRole).toString(), QStringLiteral("src/readme.md"));
    QVERIFY(model.flags(readme) & Qt::ItemIsSelectable);
    QCOMPARE(model.indexOfPath("b.txt").data(SnapshotTreeModel::MarkRole).toString(), QString());
    const QModelIndex gone = model.index(3, 0);
    // The minus sign belongs to the display text alone; PathRole keeps the bare path, which is
    // also what indexOfPath looks up.
    QCOMPARE(gone.data().toString(), QStringLiteral("\u2212 gone.txt"));
    QCOMPARE(gone.data(SnapshotTreeModel::PathRole).toString(), QStringLiteral("gone.txt"));
    QCOMPARE(model.indexOfPath("gone.txt"), gone);

    // The filter keeps whole paths that contain it in any case; removed rows stay.
    model.setSnapshot(snapshot, QStringLiteral("SRC"), {}, {change("gone.txt")});
    // "SRC" matches both files under src, which fold into one top-level row; the removed row is
    // the second, although its path does not contain the filter.
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.indexOfPath("src/readme.md").isValid());
    QVERIFY(!model.indexOfPath("b.txt").isValid());
    model.setSnapshot(snapshot, QStringLiteral("nothing"), {}, {change("gone.txt")});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data(SnapshotTreeModel::KindRole).toInt(), int(SnapshotTreeModel::Removed));
  }
};

// Creates a QCoreApplication, so these tests run without a display, but a widget cannot be created
// in them.
QTEST_GUILESS_MAIN(MachineModelTest)
#include "machine_model_test.moc"
