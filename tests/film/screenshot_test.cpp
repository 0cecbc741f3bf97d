// Shoots the export sheet over the demo repository once its preview is drawn,
// light and dark: idle, in growth mode, and with the refusal text, to
// build/screenshots/film-sheet-<state>-<look>.png.

#include <QTest>

#include "film/export_movie.h"
#include "page_shots.h"
#include "pinned.h"

namespace {

// Each data row is one run of sheet(): it fetches the demo window for its appearance, builds a
// fresh ExportMovie with that window as its parent, waits for the preview and grabs the sheet into
// a file named after state and look. The growth options go in before the wait and the refusal
// after it, so a single wait serves all three states. closeShotWindows() runs once, after the last
// row.
const Pinned pinned("UTC", "en_US.UTF-8");

}  // namespace

class FilmScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void sheet_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("appearance");
    for (const QString& appearance : {QStringLiteral("Light"), QStringLiteral("Dark")})
      for (const QString& state : {QStringLiteral("idle"), QStringLiteral("growth"), QStringLiteral("refused")})
        QTest::addRow("%s-%s", qPrintable(state), qPrintable(appearance.toLower())) << state << appearance;
  }

  void sheet() {
    QFETCH(QString, state);
    QFETCH(QString, appearance);
    Tessary* app = shots::windowFor(appearance);
    QVERIFY2(app, "the demo repository did not load");
    const Report r = *app->store().report();
    ExportMovie sheet(app->store(), r, &app->window());
    if (state == u"growth") {
      FilmOptions options = sheet.options();
      options.growth = true;
      options.anonymous = false;
      sheet.setOptions(options);
      sheet.setPreviewIndex(1);
    }
    QVERIFY(QTest::qWaitFor([&] { return sheet.previewReady(); }, shots::timeout));
    if (state == u"refused") {
      // Set before save(), which then gets a path directly under the report's Root as its
      // destination.
      sheet.chooseDestination = [&] { return r.Root + QStringLiteral("/Vistrel.mp4"); };
      sheet.save();
    }
    sheet.show();
    // Events handled in one pass can post others, so three passes run before the grab.
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QString name = QStringLiteral(SCREENSHOT_DIR "/film-sheet-%1-%2.png").arg(state, appearance.toLower());
    QVERIFY2(sheet.grab().save(name), qPrintable(name));
  }

  void cleanupTestCase() { closeShotWindows(); }
};

QTEST_MAIN(FilmScreenshotTest)
#include "screenshot_test.moc"
