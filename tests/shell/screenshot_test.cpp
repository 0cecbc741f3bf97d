// Renders the start page and the loading card, light and dark, to PNG files
// under build/screenshots/ for a look by eye.

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "activity_strip.h"
#include "appearance.h"
#include "colors.h"
#include "core/presentation.h"
#include "entrance.h"
#include "loading_report.h"
#include "palette.h"
#include "settings_window.h"
#include "welcome.h"

namespace {

void shoot(QWidget& view, const QString& name, QSize size = {1200, 780}) {
  view.resize(size);
  view.show();
  QApplication::processEvents();
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  const QString file = QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name);
  QVERIFY2(view.grab().save(file), qPrintable(file));
}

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
  }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
