// The search page's live filters and the reading of engine answers.

#include <QTest>

#include "code/search_model.h"

namespace {

// The id is built from the path, so different paths get different ids.
QList<File> files(const QStringList& paths) {
  QList<File> list;
  for (const QString& path : paths) list.append(File{path, u"id"_qs + path, 1, 1});
  return list;
}

QList<Commit> commits() {
  const auto make = [](const QString& hash, const QString& message) {
    Commit c;
    // Pads the short id with zeros to the 40 characters of a full hash, so abc1 is followed by 36
    // zeros; ids() cuts it back to four for comparing.
    c.Hash = hash.leftJustified(40, u'0');
    c.Message = message;
    return c;
  };
  // The first commit has abc in its id and the second has ABC in its message, so one query can
  // tell the two ways of matching apart. The third has ab inside its id but not at the start.
  return {make("abc1", "Fix the Parser"), make("def2", "Add ABC support"), make("0ab3", "Straße")};
}

QStringList paths(const QList<File>& list) {
  QStringList out;
  for (const File& file : list) out << file.Path;
  return out;
}

QStringList ids(const QList<Commit>& list) {
  QStringList out;
  for (const Commit& commit : list) out << commit.Hash.left(4);
  return out;
}

}  // namespace

class SearchModelTest : public QObject {
  Q_OBJECT

 private slots:
  void fileNames_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty lists all") << QString() << QStringList{"web/a.ts", "Web.md", "src/b.go"};
    // Names match anywhere and in any case, so WEB finds the folder web and the file Web.md. With
    // the slash added, as in the next row, Web.md drops out.
    QTest::newRow("any case") << u"WEB"_qs << QStringList{"web/a.ts", "Web.md"};
    QTest::newRow("folder") << u"web/"_qs << QStringList{"web/a.ts"};
    QTest::newRow("inside") << u"b.g"_qs << QStringList{"src/b.go"};
    QTest::newRow("none") << u"zzz"_qs << QStringList{};
  }
  void fileNames() {
    QFETCH(QString, query);
    QTEST(paths(matchingFileNames(files({"web/a.ts", "Web.md", "src/b.go"}), query)), "found");
  }

  void messagesAndIds_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty lists all") << QString() << QStringList{"abc1", "def2", "0ab3"};
    QTest::newRow("id prefix") << u"abc1"_qs << QStringList{"abc1"};
    // The first commit is found by the start of its id, the second by ABC in its message.
    QTest::newRow("message in any case, id exactly") << u"abc"_qs << QStringList{"abc1", "def2"};
    // Ids are compared with their case, so ABC no longer finds abc1, and "Fix the Parser" doesn't
    // contain it either.
    QTest::newRow("upper-case id is a message word only") << u"ABC"_qs << QStringList{"def2"};
    QTest::newRow("upper-case id alone") << u"DEF2"_qs << QStringList{};
    QTest::newRow("id inside is no prefix") << u"bc1"_qs << QStringList{};
    QTest::newRow("message word") << u"parser"_qs << QStringList{"abc1"};
    QTest::newRow("non-ASCII case") << u"STRAßE"_qs << QStringList{"0ab3"};
  }
  void messagesAndIds() {
    QFETCH(QString, query);
    QTEST(ids(matchingMessages(commits(), query)), "found");
  }

  void readsAnswers_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("hits");
    // Paths in a grep answer each end in a NUL, so spaces and non-ASCII letters need no quoting.
    const QString nul(QChar(u'\0'));
    QTest::newRow("grep") << int(SearchMode::CurrentCode) << (u"a b.go"_qs + nul + u"日本語 notes.md"_qs + nul)
                          << QStringList{"", "a b.go", "日本語 notes.md"};
    // Cutting an answer at its separators leaves an empty piece after the last one, and an empty
    // answer is a single empty piece. The readers must therefore accept an empty hit.
    QTest::newRow("grep, nothing") << int(SearchMode::CurrentCode) << QString() << QStringList{""};
    QTest::newRow("deleted, repeated") << int(SearchMode::DeletedPaths) << u"c1\nc2\nc1\n"_qs
                                       << QStringList{"", "c1", "c2"};
    QTest::newRow("search, no final line feed") << int(SearchMode::Changes) << u"c1\nc2"_qs
                                                << QStringList{"c1", "c2"};
  }
  void readsAnswers() {
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(QStringList, hits);
    // The hits form a set, so a commit named twice counts once and their order doesn't matter.
    QCOMPARE(searchHits(SearchMode(mode), answer), QSet<QString>(hits.begin(), hits.end()));
  }

  void hitsKeepTheReportsOrderAndNameEachOnce() {
    const QList<Commit> all = commits();
    // The last commit is named first, next to an unknown id and an empty string. The result still
    // follows the order of the commits, and the two strangers add nothing.
    const QSet<QString> hits = {all[2].Hash, all[0].Hash, u"f00d"_qs.leftJustified(40, u'0'), QString()};
    QCOMPARE(ids(commitsHit(all, hits)), (QStringList{"abc1", "0ab3"}));
    QCOMPARE(paths(filesHit(files({"x", "y", "z"}), {"z", "x", ""})), (QStringList{"x", "z"}));
    QVERIFY(filesHit(files({""}), {}).isEmpty());
  }

  void requestsByMode() {
    // The mode decides only the first word; the other three arguments follow unchanged and in the
    // same order.
    QCOMPARE(searchRequest(SearchMode::CurrentCode, "/r", "t", "x"), (QStringList{"grep", "/r", "t", "x"}));
    QCOMPARE(searchRequest(SearchMode::DeletedPaths, "/r", "t", "x"), (QStringList{"deleted", "/r", "t", "x"}));
    QCOMPARE(searchRequest(SearchMode::Changes, "/r", "t", "x"), (QStringList{"search", "/r", "t", "x"}));
  }
};

QTEST_GUILESS_MAIN(SearchModelTest)
#include "search_model_test.moc"
