// The file finder over the demo's files: what it lists for a text, the
// arrows and Return, one call per choice, and the ways it closes without one;
// and its screenshot with "web" typed, light and dark.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>

#include "kit/appearance.h"
#include "kit/file_chooser.h"
#include "support/demo_store.h"
#include "support/shown_texts.h"

// Drives a FileChooser through the search it opens and records in calls_ each path given to the
// callback. init() builds a new chooser over the demo's files before each test function and data
// row, and cleanup() destroys it, so no call or typed text carries over. Matches come some time
// after the text changes, so open() and type() wait until they are current before a test reads the
// rows, the highlight or the texts shown.
class FileChooserTest : public QObject {
  Q_OBJECT

  Store s_;
  // Declared before chooser_, whose callback appends here, so that it is destroyed after it.
  QStringList calls_;
  std::unique_ptr<FileChooser> chooser_;

  // Returns null when the click opened no search or its first matches were not current within
  // qWaitFor's default of five seconds.
  FileSearch* open() {
    chooser_->click();
    FileSearch* search = chooser_->search();
    if (!search || !QTest::qWaitFor([&] { return search->matches().current(); })) return nullptr;
    return search;
  }

  // Clears the field first, so that text replaces what an earlier call typed. False means that the
  // matches for the new text did not arrive in time.
  static bool type(FileSearch* search, const QString& text) {
    search->field()->clear();
    QTest::keyClicks(search->field(), text);
    return QTest::qWaitFor([&] { return search->matches().current(); });
  }

  static QStringList listed(FileSearch* search) {
    QStringList paths;
    for (int row = 0; row < search->matches().rowCount(); ++row) paths.append(search->matches().path(row));
    return paths;
  }

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }

  void init() {
    calls_.clear();
    chooser_ = std::make_unique<FileChooser>(s_.report()->Files,
                                             [this](const QString& path) { calls_.append(path); });
    chooser_->show();
  }
  void cleanup() { chooser_.reset(); }

  void opens() {
    FileSearch* search = open();
    QVERIFY(search);
    QVERIFY(search->isVisible());
    QCOMPARE(search->size(), QSize(420, 320));
    QVERIFY(search->field()->hasFocus());
    QCOMPARE(search->field()->placeholderText(), QStringLiteral("Type a filename or path"));
    QCOMPARE(search->matches().rowCount(), 17);
    QCOMPARE(search->matches().selected(), 0);
    QVERIFY(shownTexts(search).contains(
        QString::fromUtf8("\u2191 \u2193 to navigate \u00b7 Return to select \u00b7 Esc to close")));
  }

  void searches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    // Each word has to occur somewhere in the path, so "ts web" finds web/index.ts although web
    // comes first there.
    QTest::newRow("two words in any order")
        << "ts web" << QStringList{"web/index.ts", "web/state.ts", "web/store.ts", "web/view.ts"};
    QTest::newRow("any case") << "SOURCES duzez"
                              << QStringList{"Sources/Duzez.swift", "Sources/DuzezTests.swift"};
    QTest::newRow("spaces only") << "   " << QStringList{};
    QTest::newRow("nothing") << "zzz" << QStringList{};
  }
  void searches() {
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    FileSearch* search = open();
    QVERIFY(type(search, text));
    // Blank text counts as no text: the 17 rows of an empty field are expected, not the empty list
    // in the data row.
    if (text.trimmed().isEmpty()) {
      QCOMPARE(search->matches().rowCount(), 17);
      return;
    }
    QCOMPARE(listed(search), paths);
    const bool none = paths.isEmpty();
    QCOMPARE(shownTexts(search).contains(QStringLiteral("No matching files")), none);
    // The list gives way to the message, so just one of the two shows. isVisibleTo() asks about
    // the list within the search, whether or not the search itself is on screen.
    QCOMPARE(search->list()->isVisibleTo(search), !none);
  }

  void choosesOnce() {
    // A QPointer, because the search is deleted after a choice and a plain pointer would dangle in
    // the wait below.
    QPointer<FileSearch> search = open();
    QVERIFY(type(search, QStringLiteral("ts web")));
    QTest::keyClick(search->field(), Qt::Key_Down);
    QTest::keyClick(search->field(), Qt::Key_Down);
    // Two Downs go from row 0 to row 2, the third of the four paths for "ts web": web/store.ts.
    QCOMPARE(search->matches().selected(), 2);
    QTest::keyClick(search->field(), Qt::Key_Return);
    QCOMPARE(calls_, QStringList{"web/store.ts"});
    QVERIFY(QTest::qWaitFor([&] { return search.isNull(); }));
    QVERIFY(!chooser_->search());
  }

  void clickChooses() {
    FileSearch* search = open();
    QVERIFY(type(search, QStringLiteral("api")));
    QListView* list = search->list();
    // The click goes to the viewport, since visualRect() answers in viewport coordinates and the
    // view takes its mouse events there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(calls_, QStringList{"api/server.go"});
  }

  // Return without current matches, with none, and Escape: no call.
  void choosesNothing() {
    FileSearch* search = open();
    QTest::keyClicks(search->field(), QStringLiteral("web"));
    // keyClicks() returns before the result for "web" is in, so the rows still belong to the empty
    // text and Return must not choose one of them.
    QVERIFY(!search->matches().current());
    QTest::keyClick(search->field(), Qt::Key_Return);
    QVERIFY(type(search, QStringLiteral("zzz")));
    QTest::keyClick(search->field(), Qt::Key_Down);
    QCOMPARE(search->matches().selected(), 0);
    QTest::keyClick(search->field(), Qt::Key_Return);
    QVERIFY(calls_.isEmpty());
    // A Return that chooses nothing also leaves the search open.
    QVERIFY(chooser_->search());

    QPointer<FileSearch> closing = search;
    QTest::keyClick(search->field(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return closing.isNull(); }));
    QVERIFY(calls_.isEmpty());
    // Reopening starts with an empty field.
    QCOMPARE(open()->field()->text(), QString());
  }

  // More files than the list holds: the first 80 and the narrowing hint.
  void manyFiles() {
    QList<File> files;
    for (int i = 0; i < 120; ++i) files.append(File{QStringLiteral("src/f%1.c").arg(i), {}, 1, 1});
    // Replaces the chooser from init(). The files keep their order, so rows 0 to 79 are f0 to f79
    // and the last 40 are left out.
    chooser_ = std::make_unique<FileChooser>(files, [](const QString&) {});
    chooser_->show();
    FileSearch* search = open();
    QCOMPARE(search->matches().rowCount(), 80);
    QCOMPARE(search->matches().path(79), QStringLiteral("src/f79.c"));
    QVERIFY(shownTexts(search).contains(QString::fromUtf8("First 80 matches \u00b7 Type more to narrow results")));
    // The highlight is kept in view.
    for (int i = 0; i < 60; ++i) QTest::keyClick(search->field(), Qt::Key_Down);
    QListView* list = search->list();
    // Sixty Downs from row 0 end on row 60. contains() asks for the whole row inside the viewport,
    // so a row cut off at the edge fails.
    const QRect row = list->visualRect(list->model()->index(60, 0));
    QVERIFY(list->viewport()->rect().contains(row));
  }

  void shot_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void shot() {
    QFETCH(bool, dark);
    FileSearch* search = open();
    // The palette is set on the search itself, so the picture does not depend on the desktop's
    // appearance.
    search->setPalette(paletteFor(dark, appearanceFor(dark ? "Dark" : "Light").tint));
    QVERIFY(type(search, QStringLiteral("web")));
    QTest::keyClick(search->field(), Qt::Key_Down);
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(search->grab().save(
        QStringLiteral(SCREENSHOT_DIR "/finder-web-%1.png").arg(dark ? "dark" : "light")));
  }
};

QTEST_MAIN(FileChooserTest)
#include "file_chooser_test.moc"
