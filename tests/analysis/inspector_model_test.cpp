// The inspector's facts of the demo repository and of a file without
// history: the folder counts, the rows of a file, its ownership, its recent
// commits and where the time machine opens.

#include <QAbstractItemModelTester>
#include <QTest>

#include "../core/records_build.h"
#include "analysis/inspector_model.h"
#include "support/demo_store.h"
#include "support/pinned.h"

namespace {

// The expected "1,543" and "78.0%" follow en_US grouping and decimal point.
const Pinned pinned("UTC", "en_US.UTF-8");

// Joins title and value, so one comparison checks both and a failure prints both.
QStringList labelled(const QList<Labelled>& rows) {
  QStringList texts;
  for (const Labelled& row : rows) texts.append(row.title + u'=' + row.value);
  return texts;
}

}  // namespace

// Calls folderFacts() and fileFacts() directly, without a widget. The demo store is loaded once
// and only read afterwards; withoutHistory() builds a report of its own.
class InspectorModelTest : public QObject {
  Q_OBJECT

  Store demo_;

 private slots:
  void initTestCase() { QVERIFY(loadDemo(demo_)); }

  // `files` is the formatted count and `listed` the length of the path list, so the two must
  // agree. An unknown folder gives zeros and an empty list, not an error.
  void folders_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("listed");
    QTest::newRow("root") << "" << "17" << "1,543" << 17;
    QTest::newRow("web/") << "web/" << "5" << "381" << 5;
    QTest::newRow("no such folder") << "nowhere/" << "0" << "0" << 0;
  }
  void folders() {
    QFETCH(QString, path);
    QFETCH(QString, files);
    QFETCH(QString, lines);
    QFETCH(int, listed);
    const FolderFacts facts = folderFacts(path, *demo_.report(), *demo_.index());
    QCOMPARE(facts.count.title + u'=' + facts.count.value, QStringLiteral("Files=") + files);
    QCOMPARE(facts.lines.title + u'=' + facts.lines.value, QStringLiteral("Lines=") + lines);
    QCOMPARE(facts.files.size(), listed);
    // For the root this holds trivially, since each string starts with the empty one; the check
    // matters for "web/".
    for (const QString& file : facts.files) QVERIFY(file.startsWith(path));
  }

  // An empty tip, history, change, share or lead means that the row leaves that fact unchecked. In
  // `share`, "-" demands that there is no share at all.
  void files_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("tip");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("share");  // "-" without ownership rows
    QTest::addColumn<QString>("lead");
    QTest::newRow("Sources/Duzez.swift")
        << "Sources/Duzez.swift" << QStringList{"Swift=5328 B", "Lines=148"}
        << QStringList{"Commits=59", "Contributors=3"} << "+4698 -4550" << "78.0%"
        << "Mara Lind <dev0@duzez.example>";
    QTest::newRow("docs/Guide.md") << "docs/Guide.md" << QStringList{} << QStringList{} << ""
                                   << "33.3%" << "Shared lead";
    // The empty share skips only the comparison of the text; the share itself must still exist,
    // because "" is not "-".
    QTest::newRow("icon.bin") << "icon.bin" << QStringList{"BIN=4 B", "Lines=\u2014"}
                              << QStringList{} << "" << "" << "";
    // Has commits but is not in the tip, so it has neither tip facts nor a share.
    QTest::newRow("archived.txt") << "archived.txt" << QStringList{} << QStringList{"Commits=2"}
                                  << "" << "-" << "";
  }
  void files() {
    QFETCH(QString, path);
    QFETCH(QStringList, tip);
    QFETCH(QStringList, history);
    QFETCH(QString, change);
    QFETCH(QString, share);
    QFETCH(QString, lead);
    const FileFacts facts = fileFacts(path, *demo_.report(), *demo_.index());
    // The tip rows are compared as a whole, while the history rows below need only be among those
    // present. Other history rows, such as the two dates, therefore pass unnoticed here.
    if (!tip.isEmpty()) QCOMPARE(labelled(facts.tipRows), tip);
    QCOMPARE(facts.tip.has_value(), path != u"archived.txt");
    for (const QString& row : history) QVERIFY2(labelled(facts.historyRows).contains(row), qPrintable(row));
    if (!change.isEmpty())
      QCOMPARE(QStringLiteral("+%1 -%2").arg(facts.added).arg(facts.deleted), change);
    QCOMPARE(facts.share.has_value(), share != u"-");
    if (!share.isEmpty() && share != u"-") QCOMPARE(facts.share->value, share);
    if (!lead.isEmpty()) QCOMPARE(facts.lead, lead);
    // An upper limit only; recentAndTravel() checks the exact four for a file with more commits.
    QVERIFY(facts.recent.size() <= 4);
  }

  // The newest four commits, and the newest one on the first-parent timeline.
  void recentAndTravel() {
    const FileFacts facts = fileFacts(QStringLiteral("Sources/Duzez.swift"), *demo_.report(), *demo_.index());
    const Stats stats = demo_.index()->stats.value(QStringLiteral("Sources/Duzez.swift"));
    QCOMPARE(facts.recent.size(), 4);
    for (int i = 0; i < 4; ++i) QCOMPARE(facts.recent[i]->Hash, stats.commits[i]->Hash);
    // The fallback of -1 tells a hash that is not on the timeline from one at position 0.
    QCOMPARE(demo_.index()->position.value(facts.travel, -1), 136);
  }

  // No history: zero counts, dashes for both dates, 0.0% and "No history" for a tip file.
  void withoutHistory() {
    Report report;
    // A tip file in a report without commits, so no history fact has anything to count.
    report.Files = {file(QStringLiteral("new.txt"), -1)};
    const Index index(report);
    const FileFacts facts = fileFacts(QStringLiteral("new.txt"), report, index);
    QCOMPARE(labelled(facts.historyRows),
             (QStringList{"Commits=0", "Contributors=0", "First seen=\u2014", "Last modified=\u2014"}));
    QCOMPARE(facts.added + facts.deleted, 0);
    // A tip file without commits still has a share, of 0.0%; archived.txt above, which left the
    // tip, has none.
    QCOMPARE(facts.share->value, QStringLiteral("0.0%"));
    QCOMPARE(facts.lead, QStringLiteral("No history"));
    QVERIFY(facts.recent.isEmpty());
    // An empty hash stands for no commit to open the time machine at.
    QVERIFY(facts.travel.isEmpty());
  }

  void browsing() {
    PathList list;
    // Attached before setPaths(), so the tester also watches the signals the model sends while its
    // rows change, and reports violations as test failures.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setPaths(folderFacts(QStringLiteral("web/"), *demo_.report(), *demo_.index()).files);
    QCOMPARE(list.rowCount(), 5);
    QCOMPARE(list.index(0).data().toString(), QStringLiteral("web/index.ts"));
  }
};

// Runs with a core application only, as no test here needs a window.
QTEST_GUILESS_MAIN(InspectorModelTest)
#include "inspector_model_test.moc"
