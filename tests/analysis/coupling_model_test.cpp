// What the co-change views compute without a window: the key that restarts
// a computation, the rows a limited list shows and the file the coupling
// page starts with.

#include <QAbstractItemModelTester>
#include <QTest>

#include "../core/records_build.h"
#include "support/pinned.h"
#include "analysis/coupling_model.h"
#include "analysis/pairs_model.h"
#include "support/demo_store.h"

namespace {

// Built during static initialization, before main creates the application object, so the time zone
// and locale are named before a test runs.
const Pinned pinned("UTC", "en_US.UTF-8");

// Takes the commits oldest first and dates them one second apart from 1000, using the date as the
// hash too. Three lists give 1000, 1001 and 1002.
Index indexOf(const QList<QStringList>& commits) {
  Report report;
  qint64 date = 1000;
  for (const QStringList& paths : commits) {
    QList<Change> changes;
    for (const QString& path : paths) changes.append(change(path));
    // Prepending turns the oldest-first input into a newest-first report, so the order in the list
    // agrees with the rising dates.
    report.Commits.prepend(commit(QString::number(date), date, changes));
    ++date;
  }
  return Index(report);
}

QList<Coupled> rowsOf(int count) {
  QList<Coupled> rows;
  // Zero padding to two digits keeps the names in row order when sorted as text. Shared counts
  // fall by one per row: p00 has 30, p29 has 1.
  for (int i = 0; i < count; ++i) rows.append({QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), 30 - i, 0.5, 0.25});
  return rows;
}

}  // namespace

class CouplingModelTest : public QObject {
  Q_OBJECT

  Store demo_;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(demo_)); }

  void key() {
    Store s;
    s.setPath(QStringLiteral("src/app.ts"));
    // The path stands last, so a hyphen inside it cannot be taken for a border between the other
    // four inputs.
    QCOMPARE(pairsKey(s), QStringLiteral("3-50-false-0-src/app.ts"));
    s.setMinimum(8);
    s.setMaximum(500);
    s.setSkipRoot(true);
    s.setDays(30);
    s.setPath(QString());
    // An empty path still leaves its separator, so the key ends in a hyphen.
    QCOMPARE(pairsKey(s), QStringLiteral("8-500-true-30-"));
  }

  void limit_data() {
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("shown");
    QTest::newRow("five of thirty") << qint64(5) << 30 << 5;
    QTest::newRow("fewer than the limit") << qint64(5) << 3 << 3;
    QTest::newRow("limit 0") << qint64(0) << 30 << 0;
    // This limit does not fit an int; narrowed before the comparison with the row count it would
    // become -1.
    QTest::newRow("no limit") << std::numeric_limits<qint64>::max() << 30 << 30;
  }
  void limit() {
    QFETCH(qint64, limit);
    QFETCH(int, rows);
    QFETCH(int, shown);
    PairsModel model(limit);
    // Attached before setRows, so the tester also watches the signals of the change itself and
    // reports a breach as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rowsOf(rows));
    QCOMPARE(model.rowCount(), shown);
    // The limit trims what the view sees; rows() still hands out the full list.
    QCOMPARE(model.rows().size(), rows);
    // With nothing shown there is no first row, and shown - 1 would ask for row -1.
    if (shown == 0) return;
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("p00"));
    // Row i has 30 - i shared, so the last shown row, i = shown - 1, has 31 - shown: 26 for five
    // rows, 28 for three.
    QCOMPARE(model.index(shown - 1).data(PairsModel::FiguresRole).toString(),
             QString::fromUtf8("%1 shared  \u00b7  50.0% confidence  \u00b7  J 0.25").arg(31 - shown));
  }

  void startingFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");
    // b has 3 commits, c 3, a 1; d none.
    const QStringList all = {"a", "b", "c", "d"};
    QTest::newRow("no selection") << "" << all << "b";
    QTest::newRow("a folder") << "src/" << all << "b";
    // b and c both have 3 commits, so the order of the file list decides, not the name.
    QTest::newRow("first of equals") << "" << QStringList{"d", "c", "b"} << "c";
    QTest::newRow("a file stays") << "a" << all << "a";
    QTest::newRow("no files") << "" << QStringList{} << "";
    // Neither file occurs in a commit. A count of 0 must still be good enough for the first file
    // to be chosen.
    QTest::newRow("files without commits") << "" << QStringList{"d", "e"} << "d";
  }
  void startingFile() {
    QFETCH(QString, path);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    const Index index = indexOf({{"a", "b", "c"}, {"b", "c"}, {"b", "c"}});
    QList<File> list;
    for (const QString& name : files) list.append(file(name));
    QCOMPARE(startingPath(path, list, index), chosen);
  }

  void startingFileOfTheDemo() {
    QCOMPARE(startingPath(QString(), demo_.report()->Files, *demo_.index()),
             QStringLiteral("Sources/Duzez.swift"));
  }

};

QTEST_GUILESS_MAIN(CouplingModelTest)
#include "coupling_model_test.moc"
