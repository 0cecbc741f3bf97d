// The palette's fixed items: which are present with and without a report and
// selection, their order and their texts.

#include <QTest>

#include "shell/choice_candidates.h"
#include "shell/choices.h"
#include "kit/symbols.h"

namespace {

// Checks the list fixedChoices builds from recent repository paths, an optional report and a
// selected path. present compares ids in order, with withReport spelling out the expected list;
// texts looks items up by id and checks their wording and destinations; everyIconIsASymbol
// requires materialName to know the icon of each item.
QStringList ids(const Choices& list) {
  QStringList out;
  for (const Choice& c : list) out.append(c.id);
  return out;
}

Report sample() {
  Report r;
  r.Root = "/repo";
  r.Files = {File{"src/main.cpp", "b1", 10, 2}};
  return r;
}

// With a report the head is followed by pages 0 to 14, refresh and inspector, source if asked for,
// and the periods by their number of days, 0 being all time.
QStringList withReport(const QStringList& head, bool source) {
  QStringList all = head;
  for (int page = 0; page < 15; ++page) all.append("page:" + QString::number(page));
  all << "refresh" << "inspector";
  if (source) all << "source";
  all << "range:0" << "range:7" << "range:30" << "range:90" << "range:365";
  return all;
}

}  // namespace

class ChoicesTest : public QObject {
  Q_OBJECT

 private slots:
  void present_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    const QStringList head{"open", "demo", "repo:/a/one", "repo:/b/two"};
    // The path is a file of sample, but without a report neither source nor any page or period
    // appears.
    QTest::newRow("no report") << false << "src/main.cpp" << head;
    QTest::newRow("nothing selected") << true << "" << withReport(head, false);
    QTest::newRow("a folder") << true << "src/" << withReport(head, false);
    // Looking like a file path is not enough: source appears when the report holds exactly this
    // path.
    QTest::newRow("a path no file has") << true << "src/gone.cpp" << withReport(head, false);
    QTest::newRow("a file") << true << "src/main.cpp" << withReport(head, true);
  }

  void present() {
    QFETCH(bool, loaded);
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    const Report r = sample();
    QCOMPARE(ids(fixedChoices({"/a/one", "/b/two"}, loaded ? &r : nullptr, path)), expected);
  }

  void texts() {
    const Report r = sample();
    const Choices list = fixedChoices({"/a/one"}, &r, "src/main.cpp");
    const auto find = [&](const QString& id) {
      return *std::find_if(list.begin(), list.end(), [&](const Choice& c) { return c.id == id; });
    };
    // The expected text uses the same native format, so the check holds whatever the platform
    // calls the Ctrl key.
    QCOMPARE(find("open").subtitle,
             QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText));
    QCOMPARE(find("repo:/a/one").title, QString("one"));
    QCOMPARE(find("repo:/a/one").subtitle, QString("/a/one"));
    QCOMPARE(find("page:3").title, QString("Hotspots"));
    QCOMPARE(find("page:3").icon, QString("flame"));
    QCOMPARE(find("source").subtitle, QString("src/main.cpp"));
    QCOMPARE(find("range:0").title, QString("All time"));
    QCOMPARE(find("range:7").title, QString("Last 7 days"));
    QCOMPARE(std::get<Destination::Period>(find("range:365").action.value).days, 365);
    QCOMPARE(std::get<Destination::Page>(find("page:14").action.value).page, PageId::ArchitectureInsights);
  }

  void everyIconIsASymbol() {
    const Report r = sample();
    Choices all = fixedChoices({"/a/one"}, &r, "src/main.cpp");
    // An empty commit will do, because only its icon is read.
    all << fileChoice(r.Files[0]) << authorChoice("Ann") << commitChoice(Commit{});
    for (const Choice& c : all) QVERIFY2(!materialName(c.icon).isEmpty(), qPrintable(c.icon));
  }
};

QTEST_APPLESS_MAIN(ChoicesTest)
#include "choices_test.moc"
