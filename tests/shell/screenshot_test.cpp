// Renders the start page, the loading card, the settings, the activity strip,
// the command palette and the main window over the demo repository (every
// page, the shallow and empty states, the source sheet and the error alert),
// light and dark, to PNG files under build/screenshots/ for a look by eye.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "activity_strip.h"
#include "appearance.h"
#include "colors.h"
#include "core/presentation.h"
#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"
#include "entrance.h"
#include "git_repo.h"
#include "loading_report.h"
#include "main_window.h"
#include "palette.h"
#include "palette_sheet.h"
#include "root.h"
#include "settings_window.h"
#include "source_sheet.h"
#include "tessary.h"
#include "welcome.h"

namespace {

void shoot(QWidget& view, const QString& name, QSize size = {1200, 780}) {
  view.resize(size);
  view.show();
  // Nested layouts settle over more than one pass of posted events.
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  const QString file = QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name);
  QVERIFY2(view.grab().save(file), qPrintable(file));
}

// A file name for a page title: "Code Map" becomes "code-map".
QString slug(const QString& title) { return title.toLower().replace(QLatin1Char(' '), QLatin1Char('-')); }

constexpr int loadTimeout = 60000;

}  // namespace

class ScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void startAndLoading_data() {
    QTest::addColumn<QString>("appearance");
    QTest::newRow("dark") << QStringLiteral("Dark");
    QTest::newRow("light") << QStringLiteral("Light");
  }

  void startAndLoading() {
    QFETCH(QString, appearance);
    const Appearance look = appearanceFor(appearance);
    const QString suffix = appearance.toLower();
    Entrance entrance;
    entrance.setPalette(paletteFor(drawsDark(look.scheme), look.tint));
    shoot(entrance, QStringLiteral("welcome-empty-") + suffix);
    entrance.welcome()->setRecent({QDir::homePath() + QStringLiteral("/src/vistrel"),
                                   QStringLiteral("/srv/git/platform/services/billing-gateway-with-a-long-name"),
                                   QDir::homePath() + QStringLiteral("/.local/share/Vistrel/Demo-Duzez-x81Kq2")});
    shoot(entrance, QStringLiteral("welcome-") + suffix);
    entrance.setStatus(QStringLiteral("Reading commit history…"));
    shoot(entrance, QStringLiteral("loading-") + suffix);
    SettingsWindow settings;
    settings.setPalette(desktopPalette(drawsDark(look.scheme)));
    shoot(settings, QStringLiteral("settings-") + suffix, settings.sizeHint());

    // The activity strip over a long history, cursor at 60 %.
    QList<qint64> values;
    for (int i = 0; i < 400; ++i) values.append((i * 7919) % 23 + (i % 37 == 0 ? 60 : 0));
    QWidget frame;
    frame.setAutoFillBackground(true);
    frame.setPalette(paletteFor(drawsDark(look.scheme), look.tint));
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(new ActivityStrip(values, 240));
    shoot(frame, QStringLiteral("strip-") + suffix, {640, 76});
  }

  void palette_data() { startAndLoading_data(); }

  void palette() {
    QFETCH(QString, appearance);
    const Appearance look = appearanceFor(appearance);
    Report report;
    report.Root = QStringLiteral("/repo");
    for (const char* path : {"app/shell/palette.cpp", "app/shell/palette_rows.cpp",
                             "app/core/records.cpp", "docs/manual/palette-and-shortcuts.md"})
      report.Files.append(File{QString::fromUtf8(path), {}, 0, 0});
    report.Commits.append(Commit{QStringLiteral("9f2c41d0aa17e3b5c6d7e8f90123456789abcdef"),
                                 QStringLiteral("Ann Lee"),
                                 QStringLiteral("Rank the palette off the main thread"), {}, 0, {}});
    const auto inputs = [report] {
      return PaletteInputs{{Choice{QStringLiteral("page:0"), QStringLiteral("Overview"),
                                   QStringLiteral("Go to"), QStringLiteral("square.grid.2x2"),
                                   {Destination::Page{0}}}},
                           report,
                           {QStringLiteral("Ann Lee")}};
    };
    std::optional<Choice> pending;
    CommandPalette palette(inputs, pending);
    palette.setPalette(paletteFor(drawsDark(look.scheme), look.tint));
    QSignalSpy ranked(&palette, &CommandPalette::ranked);
    palette.setQuery(QStringLiteral("pal"));
    palette.show();
    QVERIFY(ranked.wait());
    palette.move(1);
    shoot(palette, QStringLiteral("palette-") + appearance.toLower(), palette.size());
    palette.setQuery(QStringLiteral("zebra"));
    QVERIFY(ranked.wait());
    shoot(palette, QStringLiteral("palette-nothing-") + appearance.toLower(), palette.size());
  }

  void mainWindow_data() { startAndLoading_data(); }

  void mainWindow() {
    QFETCH(QString, appearance);
    const QString suffix = appearance.toLower();
    // Each shot starts from no stored settings, so earlier runs leave no recent list.
    QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).clear();
    Settings::shared().set(QStringLiteral("appearance"), appearance);
    setEnginePath(QStringLiteral(TESSARY_PATH));
    Tessary app;
    Store& s = app.store();
    MainWindow& window = app.window();
    const auto loaded = [&](const QString& path) {
      const QUuid before = s.scanID();
      s.load(path);
      QTRY_VERIFY_WITH_TIMEOUT(s.status().isEmpty() && s.scanID() != before, loadTimeout);
      app.root().render();
    };
    const auto shootWindow = [&](const QString& name) {
      app.root().render();
      shoot(window, QStringLiteral("window-%1-%2").arg(name, suffix), {1400, 900});
    };

    shootWindow(QStringLiteral("start"));
    // The first steps of a load are synchronous: the loading card with the status below.
    const QUuid before = s.scanID();
    s.load(QString());
    shootWindow(QStringLiteral("loading"));
    QTRY_VERIFY_WITH_TIMEOUT(s.status().isEmpty() && s.scanID() != before, loadTimeout);
    for (int page = 0; page < pages().size(); ++page) {
      s.setPage(page);
      shootWindow(QStringLiteral("%1-%2").arg(page, 2, 10, QLatin1Char('0')).arg(slug(pages().at(page))));
    }
    s.setPage(0);

    s.setPaletteOpen(true);
    CommandPalette* palette = app.root().paletteSheet()->palette();
    QVERIFY(palette);
    palette->setQuery(QStringLiteral("ma"));
    QTRY_VERIFY_WITH_TIMEOUT(!palette->busy(), loadTimeout);
    shoot(*palette, QStringLiteral("sheet-palette-") + suffix, palette->size());
    s.setPaletteOpen(false);
    QTRY_VERIFY(!app.root().paletteSheet()->palette());

    const Report demo = *s.report();
    const File& file = demo.Files.first();
    s.show(file.Path, {QStringLiteral("source"), demo.Root, file.ID});
    QTRY_VERIFY_WITH_TIMEOUT(s.detail() != QStringLiteral("Loading…"), loadTimeout);
    app.root().render();
    shoot(*app.root().sourceSheet(), QStringLiteral("sheet-source-") + suffix, {1040, 680});
    s.setTitle(QString());

    QTemporaryDir folder;
    loaded(makeShallow(folder.path()));
    shootWindow(QStringLiteral("shallow"));
    loaded(makeEmpty(folder.filePath(QStringLiteral("empty"))));
    shootWindow(QStringLiteral("no-commits"));

    QVERIFY(writeFile(folder.filePath(QStringLiteral("plain.txt")), "text\n"));
    s.load(folder.filePath(QStringLiteral("plain.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(!s.error().isEmpty(), loadTimeout);
    app.root().render();
    QMessageBox* alert = app.root().alert();
    QVERIFY(alert->isVisible());
    shoot(*alert, QStringLiteral("alert-") + suffix, alert->sizeHint());
    shootWindow(QStringLiteral("with-alert"));
    alert->reject();
    Settings::shared().set(QStringLiteral("appearance"), QStringLiteral("Dark"));
  }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
