// Shoots the export sheet over the demo repository once its preview is drawn,
// light and dark: idle, in growth mode, and with the refusal text, to
// build/screenshots/film-sheet-<state>-<look>.png.

#include <QApplication>
#include <QDir>
#include <QTest>

#include "core/presentation.h"
#include "core/store.h"
#include "demo_store.h"
#include "film/export_movie.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "pinned.h"

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

}  // namespace

class SheetShotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(loadDemo(s_));
  }

  void sheet_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true})
      for (const QString& state : {QStringLiteral("idle"), QStringLiteral("growth"), QStringLiteral("refused")})
        QTest::addRow("%s-%s", qPrintable(state), dark ? "dark" : "light") << state << dark;
  }

  void sheet() {
    QFETCH(QString, state);
    QFETCH(bool, dark);
    // The sheet takes the appearance of the window it is shown on.
    QWidget window;
    window.setPalette(paletteFor(dark, dark ? Color::iris() : systemColor(SystemColor::Indigo)));
    const Report r = *s_.report();
    ExportMovie sheet(s_, r, &window);
    if (state == u"growth") {
      FilmOptions options = sheet.options();
      options.growth = true;
      options.anonymous = false;
      sheet.setOptions(options);
      sheet.setPreviewIndex(1);
    }
    QVERIFY(QTest::qWaitFor([&] { return sheet.previewReady(); }, 60000));
    if (state == u"refused") {
      sheet.chooseDestination = [&] { return r.Root + QStringLiteral("/Vistrel.mp4"); };
      sheet.save();
    }
    sheet.show();
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QString name =
        QStringLiteral(SCREENSHOT_DIR "/film-sheet-%1-%2.png").arg(state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY2(sheet.grab().save(name), qPrintable(name));
  }

 private:
  Store s_;
};

QTEST_MAIN(SheetShotsTest)
#include "sheet_shots_test.moc"
