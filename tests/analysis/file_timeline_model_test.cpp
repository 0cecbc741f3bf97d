// The file timeline's rules without a window: the current, largest and
// nearest revision, the author count, the source-sheet requests and the
// listed entries.

#include <QAbstractItemModelTester>
#include <QTest>

#include "../core/records_build.h"
#include "analysis/file_timeline_model.h"
#include "support/pinned.h"

namespace {

// The date text expected in entries() needs this: 100 seconds after the epoch is Jan 1, 1970 in
// UTC but still Dec 31, 1969 in zones to the west.
const Pinned pinned("UTC", "en_US.UTF-8");

// The blob name is derived from the hash, so "c" gets "blobc" and a mix-up of the two shows in the
// source request.
Revision revision(const QString& hash, qint64 add, qint64 del, const QString& kind = "M", const QString& old = {}) {
  return Revision{hash, "f.txt", old, kind, "blob" + hash, 10, add, del};
}

// Newest first: c (t 300), b (t 200, a merge), x (unindexed), a (t 100, the root).
QList<TimelineRow> sample() {
  // Parents are one string separated by spaces, first parent first; an empty string makes a root.
  const auto ref = [](const QString& hash, qint64 date, const QString& author, const QString& parents) {
    return std::make_shared<const Commit>(commit(hash, date, {change("f.txt")}, author, parents));
  };
  // Added plus deleted lines come to 2, 2, 18 and 2, so x is the largest by far and the other
  // three tie.
  return {{revision("c", 1, 1), ref("c", 300, "Ann <ann@x>", "b")},
          {revision("b", 2, 0), ref("b", 200, "Bob <bob@x>", "a side")},
          {revision("x", 9, 9), nullptr},
          {revision("a", 2, 0, "A"), ref("a", 100, "Ann <ann@x>", "")}};
}

QDateTime at(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

}  // namespace

class FileTimelineModelTest : public QObject {
  Q_OBJECT

 private slots:
  void current() {
    const QList<TimelineRow> rows = sample();
    // Without a selection the newest revision is current. An unknown hash falls back to it as
    // well, so with rows present the result can be used as an index.
    QCOMPARE(currentRevision(rows, std::nullopt), 0);
    // Positions count the unindexed x too, which puts a at 3.
    QCOMPARE(currentRevision(rows, QStringLiteral("a")), 3);
    QCOMPARE(currentRevision(rows, QStringLiteral("gone")), 0);
  }

  void largest() {
    QList<TimelineRow> rows = sample();
    QCOMPARE(largestRevision(rows), 2);  // an unindexed revision can be the largest
    rows.removeAt(2);
    QCOMPARE(largestRevision(rows), 0);  // three equal sums: the newest
  }

  void nearest_data() {
    QTest::addColumn<qint64>("date");
    QTest::addColumn<QString>("hash");
    QTest::newRow("on a revision") << qint64(200) << "b";
    // 250 lies 50 seconds from both b and c, and the tie goes to the newer.
    QTest::newRow("halfway: the newer") << qint64(250) << "c";
    // The distance to a is 5,000,000,100 seconds, which would overflow 32-bit arithmetic.
    QTest::newRow("before everything") << qint64(-5'000'000'000) << "a";
    QTest::newRow("after everything") << qint64(9'000) << "c";
  }
  void nearest() {
    QFETCH(qint64, date);
    QFETCH(QString, hash);
    const QList<TimelineRow> rows = sample();
    QCOMPARE(rows[nearestRevision(rows, at(date))].revision.Hash, hash);
  }

  void nearestEdges() {
    // -1 means there are no rows, so it must be checked before it is used as an index.
    QCOMPARE(nearestRevision({}, at(1)), -1);
    const QList<TimelineRow> unindexed{{revision("u", 0, 0), nullptr}, {revision("v", 0, 0), nullptr}};
    // Without commits there are no dates to compare, and the newest row is the answer.
    QCOMPARE(nearestRevision(unindexed, at(1)), 0);
  }

  void authors() {
    // Ann wrote two revisions and counts once; x has no commit and so adds no author.
    QCOMPARE(authorCount(sample()), 2);
    QCOMPARE(shortAuthor(QStringLiteral("Ann Lee <ann@x>")), QStringLiteral("Ann Lee"));
    QCOMPARE(shortAuthor(QStringLiteral("Ann Lee")), QStringLiteral("Ann Lee"));
  }

  void requests() {
    const QList<TimelineRow> rows = sample();
    // b is a merge with the parents "a side", and the diff runs from the first of them, a, to b.
    // The last argument is empty as nothing was renamed.
    QCOMPARE(diffArguments("/r", rows[1]), (QStringList{"diff", "/r", "a", "b", "f.txt", ""}));
    // The root has no parent to compare with, so the request becomes "show", with an empty fourth
    // argument and no old path.
    QCOMPARE(diffArguments("/r", rows[3]), (QStringList{"show", "/r", "a", "", "f.txt"}));
    TimelineRow renamed = rows[0];
    renamed.revision.Old = "old.txt";
    // For a rename the old path goes last, after the new one.
    QCOMPARE(diffArguments("/r", renamed), (QStringList{"diff", "/r", "b", "c", "f.txt", "old.txt"}));
    QCOMPARE(sourceArguments("/r", rows[0].revision), (QStringList{"source", "/r", "blobc"}));
  }

  void entries() {
    TimelineModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<TimelineRow> rows = sample();
    rows[0].revision.Old = "old.txt";
    // An entry offers its source by its blob, so clearing the blob must turn SourceRole off.
    rows[0].revision.Blob.clear();
    model.setRows(rows);
    QCOMPARE(model.rowCount(), 3);  // the unindexed revision has no entry
    QCOMPARE(model.rowOf("x"), -1);
    // a is 3 in the timeline rows but 2 in the model, because x is left out. Positions in the two
    // must be translated through rowOf().
    QCOMPARE(model.rowOf("a"), 2);
    const QModelIndex newest = model.index(0);
    QCOMPARE(newest.data(TimelineModel::RenameRole).toString(), QStringLiteral("old.txt → f.txt"));
    QCOMPARE(newest.data(TimelineModel::SourceRole).toBool(), false);
    // The sign is the typographic minus and not a hyphen, so a search for "-1" would miss it.
    QCOMPARE(newest.data(TimelineModel::DelRole).toString(), QStringLiteral("−1"));
    const QModelIndex root = model.index(2);
    QCOMPARE(root.data(TimelineModel::LabelRole).toString(), QStringLiteral("Added"));
    QCOMPARE(root.data(TimelineModel::AddRole).toString(), QStringLiteral("+2"));
    QCOMPARE(root.data(TimelineModel::RenameRole).toString(), QString());
    // The entry keeps the author's full text with the address, unlike shortAuthor().
    QCOMPARE(root.data(TimelineModel::MetaRole).toString(), QStringLiteral("Jan 1, 1970 · Ann <ann@x>"));
    QCOMPARE(kindColor("A", false).has_value(), true);
    // A rename has no color of its own, so callers must be ready for an empty optional.
    QCOMPARE(kindColor("R", false).has_value(), false);
  }
};

QTEST_GUILESS_MAIN(FileTimelineModelTest)
#include "file_timeline_model_test.moc"
