// Renders the start page, the loading card, the settings, the activity strip,
// the command palette and the main window (the shallow and empty states, the
// sheets and the error alert), light and dark, to PNG files under
// build/screenshots/ for a look by eye. The pages are shot by the screenshot
// test of their own folder.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "kit/activity_strip.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "core/pages.h"
#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"
#include "shell/entrance.h"
#include "git_repo.h"
#include "shell/loading_report.h"
#include "shell/main_window.h"
#include "shell/palette.h"
#include "shell/palette_sheet.h"
#include "shell/root.h"
#include "shell/settings_window.h"
#include "shell/source_sheet.h"
#include "shell/tessary.h"
#include "shell/welcome.h"
#include "kit/code_viewer.h"

namespace {

// Puts views into fixed states, once dark and once light, and hands each to shoot, which sizes and
// shows it and saves the grabbed image under a name ending in the appearance. The start page and
// palette tests feed made-up data straight to the widgets, while the main window and reader tests
// run the engine and set its path first. Loads, rankings and searches finish later, so each test
// waits for them before it shoots, unless the unfinished state is the picture. Settings::shared()
// outlives a single test, so the tests that change it set fixed values again at their end.
void shoot(QWidget& view, const QString& name, QSize size = {1200, 780}) {
  view.resize(size);
  view.show();
  // Nested layouts settle over more than one pass of posted events.
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  const QString file = QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name);
  // On failure this returns from shoot alone: the test is marked as failed, but the caller goes on
  // with its next picture.
  QVERIFY2(view.grab().save(file), qPrintable(file));
}

constexpr int loadTimeout = 60000;

}  // namespace

// Each slot that needs the engine sets the path itself, so a slot can also be run alone by name.
class ScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void startAndLoading_data() {
    QTest::addColumn<QString>("appearance");
    QTest::newRow("dark") << QStringLiteral("Dark");
    QTest::newRow("light") << QStringLiteral("Light");
  }

  // One Entrance passes through three states in order: no recent folders, three recent folders,
  // then a status text, which replaces the start page with the loading card.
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
    // The formula gives the same uneven bars on every run: a base of 0 to 22, plus 60 at every
    // 37th value. For example, i = 1 gives 7919 % 23 = 7, and i = 37 gives 6 + 60 = 66.
    for (int i = 0; i < 400; ++i) values.append((i * 7919) % 23 + (i % 37 == 0 ? 60 : 0));
    QWidget frame;
    frame.setAutoFillBackground(true);
    frame.setPalette(paletteFor(drawsDark(look.scheme), look.tint));
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(20, 20, 20, 20);
    // Index 240 of 400 values is the 60 % mark. The layout makes the strip a child of frame, which
    // deletes it at the end of the test.
    column->addWidget(new ActivityStrip(values, 240));
    // The margins of 20 on each side leave the strip 600 by 36.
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
    // The lambda holds its own copy of the report, so it can be called at any time without
    // touching the local one.
    const auto inputs = [report] {
      return PaletteInputs{{Choice{QStringLiteral("page:0"), QStringLiteral("Overview"),
                                   QStringLiteral("Go to"), QStringLiteral("square.grid.2x2"),
                                   {Destination::Page{PageId::Overview}}}},
                           report,
                           {QStringLiteral("Ann Lee")}};
    };
    std::optional<Choice> pending;
    CommandPalette palette(inputs, pending);
    palette.setPalette(paletteFor(drawsDark(look.scheme), look.tint));
    // The spy has to exist before the query is set, or a ranking that finishes early would go
    // unseen.
    QSignalSpy ranked(&palette, &CommandPalette::ranked);
    // "pal" occurs in three of the four paths and in the commit's subject, so the list mixes files
    // with a commit.
    palette.setQuery(QStringLiteral("pal"));
    palette.show();
    QVERIFY(ranked.wait());
    palette.move(1);
    shoot(palette, QStringLiteral("palette-") + appearance.toLower(), palette.size());
    // "zebra" occurs in none of the made-up entries, so this picture shows the palette with
    // nothing found.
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
    // Set after the clear, which would wipe it, and before Tessary is built, so the first picture
    // already has the right look.
    Settings::shared().set(QStringLiteral("appearance"), appearance);
    setEnginePath(QStringLiteral(TESSARY_PATH));
    Tessary app;
    Store& s = app.store();
    MainWindow& window = app.window();
    // Loads a repository and waits for an empty status together with a new scan id, since an empty
    // status alone also describes a store that has not loaded anything. A timeout returns from the
    // lambda only, skipping the render.
    const auto loaded = [&](const QString& path) {
      const QUuid before = s.scanID();
      s.load(path);
      QTRY_VERIFY_WITH_TIMEOUT(s.status().isEmpty() && s.scanID() != before, loadTimeout);
      app.root().render();
    };
    // Renders first, so that changes made to the store just before are in the widgets when the
    // window is grabbed.
    const auto shootWindow = [&](const QString& name) {
      app.root().render();
      shoot(window, QStringLiteral("window-%1-%2").arg(name, suffix), {1400, 900});
    };

    shootWindow(QStringLiteral("start"));
    // The first steps of a load are synchronous: the loading card with the status below.
    const QUuid before = s.scanID();
    s.load(QString());
    shootWindow(QStringLiteral("loading"));
    // The demo's load is waited for here and not through loaded, because the loading picture has
    // to be taken between its start and its end.
    QTRY_VERIFY_WITH_TIMEOUT(s.status().isEmpty() && s.scanID() != before, loadTimeout);
    s.setPaletteOpen(true);
    CommandPalette* palette = app.root().paletteSheet()->palette();
    QVERIFY(palette);
    palette->setQuery(QStringLiteral("ma"));
    QTRY_VERIFY_WITH_TIMEOUT(!palette->busy(), loadTimeout);
    shoot(*palette, QStringLiteral("sheet-palette-") + suffix, palette->size());
    s.setPaletteOpen(false);
    // The sheet gives up its palette only some time after the store's flag is cleared; the local
    // pointer must not be used past this point.
    QTRY_VERIFY(!app.root().paletteSheet()->palette());

    // A copy, because file refers into it and the loads further down replace the store's report.
    const Report demo = *s.report();
    const File& file = demo.Files.first();
    s.show(file.Path, {QStringLiteral("source"), demo.Root, file.ID});
    QTRY_VERIFY_WITH_TIMEOUT(s.detail() != QStringLiteral("Loading…"), loadTimeout);
    // Hands the fetched text to the viewer. Without this render the next wait could pass on the
    // "Loading…" text, whose rows are already built.
    app.root().render();
    QTRY_VERIFY_WITH_TIMEOUT(!app.root().sourceSheet()->viewer()->loading(), loadTimeout);
    shoot(*app.root().sourceSheet(), QStringLiteral("sheet-source-") + suffix, {1040, 680});
    // An empty title closes the source sheet, so it does not cover the window in the pictures that
    // follow.
    s.setTitle(QString());

    // Holds both repositories and the plain file, and deletes them when the test ends, so it has
    // to outlive every load from it.
    QTemporaryDir folder;
    loaded(makeShallow(folder.path()));
    shootWindow(QStringLiteral("shallow"));
    loaded(makeEmpty(folder.filePath(QStringLiteral("empty"))));
    shootWindow(QStringLiteral("no-commits"));

    QVERIFY(writeFile(folder.filePath(QStringLiteral("plain.txt")), "text\n"));
    // A plain file cannot be opened as a repository, so the wait is for an error; loaded would
    // wait for a new scan id instead.
    s.load(folder.filePath(QStringLiteral("plain.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(!s.error().isEmpty(), loadTimeout);
    app.root().render();
    QMessageBox* alert = app.root().alert();
    QVERIFY(alert->isVisible());
    shoot(*alert, QStringLiteral("alert-") + suffix, alert->sizeHint());
    shootWindow(QStringLiteral("with-alert"));
    // Closes the alert as Escape would, before the window goes away.
    alert->reject();
    Settings::shared().set(QStringLiteral("appearance"), QStringLiteral("Dark"));
  }

  // The reader over the demo's README and tip patch: both modes, a find at
  // its third match, the loading text, nothing, and the smallest and largest sizes.
  void reader_data() { startAndLoading_data(); }

  void reader() {
    QFETCH(QString, appearance);
    const Appearance look = appearanceFor(appearance);
    const QPalette colours = paletteFor(drawsDark(look.scheme), look.tint);
    setEnginePath(QStringLiteral(TESSARY_PATH));
    // The engine's demo command prints the path of the demo repository; trimming removes the line
    // end, which would otherwise become part of the path.
    const QString root = QString::fromUtf8(run({QStringLiteral("demo")})).trimmed();
    const Report demo = fetch({QStringLiteral("overview"), root, QString()});
    // Found by its path, so the order of the engine's file list does not matter.
    const auto readme = std::find_if(demo.Files.begin(), demo.Files.end(),
                                     [](const File& f) { return f.Path == u"README.md"; });
    QVERIFY(readme != demo.Files.end());
    const QString source = fetch({QStringLiteral("source"), root, readme->ID}).Text;
    const QString patch = fetch({QStringLiteral("show"), root, demo.Tip, QString()}).Text;
    // The defaults describe a plain source view in split mode at size 13, so each entry names only
    // what differs. Designated initializers must keep the order of these fields.
    struct Shot {
      QString name = {};
      QString content = {};
      bool patch = false;
      bool split = true;
      int size = 13;
      QString query = {};
      int match = 0;
    };
    const QList<Shot> shots = {
        {.name = "readme", .content = source},
        {.name = "patch-split", .content = patch, .patch = true},
        {.name = "patch-unified", .content = patch, .patch = true, .split = false},
        {.name = "find", .content = patch, .patch = true, .query = "revision 140", .match = 2},
        {.name = "loading", .content = QStringLiteral("Loading…"), .patch = true},
        {.name = "empty", .content = QString()},
        {.name = "size-10", .content = source, .size = 10},
        {.name = "size-24", .content = patch, .patch = true, .size = 24},
    };
    for (const Shot& shot : shots) {
      // Both settings are in place before the viewer is built, and each shot gets a new viewer, so
      // no find or size carries over from the one before.
      Settings::shared().set(QStringLiteral("splitDiff"), shot.split);
      Settings::shared().set(QStringLiteral("readerSize"), shot.size);
      CodeViewer viewer(shot.content, shot.patch);
      viewer.setPalette(colours);
      viewer.resize(1000, 620);
      viewer.show();
      QTRY_VERIFY_WITH_TIMEOUT(!viewer.loading(), loadTimeout);
      if (!shot.query.isEmpty()) {
        QSignalSpy searched(&viewer, &CodeViewer::searched);
        viewer.setQuery(shot.query);
        // The matches are known only once the search has reported back; advancing earlier would
        // have nothing to step through.
        QVERIFY(searched.wait(loadTimeout));
        // match counts steps from the first match, so 2 ends on the third.
        for (int step = 0; step < shot.match; ++step) viewer.advance(1);
      }
      shoot(viewer, QStringLiteral("reader-%1-%2").arg(shot.name, appearance.toLower()), {1000, 620});
    }
    // The same values as Shot's defaults, so the last entry's size of 24 does not stay in the
    // shared settings.
    Settings::shared().set(QStringLiteral("splitDiff"), true);
    Settings::shared().set(QStringLiteral("readerSize"), 13);
  }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
