// Renders the start page and the loading card, light and dark, to PNG files
// under build/screenshots/ for a look by eye.

#include <QApplication>
#include <QDir>
#include <QTest>

#include "appearance.h"
#include "colors.h"
#include "core/presentation.h"
#include "entrance.h"
#include "loading_report.h"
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
    settings.setPalette(paletteFor(drawsDark(look.scheme), systemColor(SystemColor::Blue)));
    shoot(settings, QStringLiteral("settings-") + suffix, settings.sizeHint());
  }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
