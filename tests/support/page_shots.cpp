#include "support/page_shots.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

#include "core/runner.h"
#include "core/settings.h"
#include "core/store.h"
#include "kit/page.h"
#include "shell/main_window.h"
#include "shell/root.h"
#include "shell/root_split.h"
#include "shell/tessary.h"

namespace {

constexpr int settleTimeout = 60000;

// A file name for a page title: "Code Map" becomes "code-map".
QString slug(const QString& title) {
  return title.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// One window per appearance, opened on the demo repository when first needed.
std::map<QString, std::unique_ptr<Tessary>>& windows() {
  static std::map<QString, std::unique_ptr<Tessary>> open;
  return open;
}

Tessary* windowFor(const QString& appearance) {
  if (const auto open = windows().find(appearance); open != windows().end()) return open->second.get();
  // The appearance setting is shared: one window at a time.
  windows().clear();
  std::unique_ptr<Tessary>& app = windows()[appearance];
  QSettings(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")).clear();
  Settings::shared().set(QStringLiteral("appearance"), appearance);
  setEnginePath(QStringLiteral(TESSARY_PATH));
  app = std::make_unique<Tessary>();
  // Shown from the start, as a user's window is: views that lay out on first
  // show have done so before the first shot.
  app->window().resize(1400, 900);
  app->window().show();
  Store& s = app->store();
  const QUuid before = s.scanID();
  s.load(QString());
  if (!QTest::qWaitFor([&] { return s.status().isEmpty() && s.scanID() != before; }, settleTimeout)) return nullptr;
  app->root().render();
  return app.get();
}

bool save(QWidget& view, const QString& name, QSize size) {
  view.resize(size);
  view.show();
  // Nested layouts settle over several passes of posted events: a label that
  // sets its height from its text asks its scroll area for another pass.
  for (int pass = 0; pass < 8; ++pass) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  return view.grab().save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name));
}

}  // namespace

void PageShots::shots_data() {
  const QList<ShotRow>& rows = rows_;
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("appearance");
  for (const QString& appearance : {QStringLiteral("Light"), QStringLiteral("Dark")})
    for (int n = 0; n < rows.size(); ++n) {
      const ShotRow& row = rows.at(n);
      QTest::addRow("%s-%s-%s", qPrintable(slug(pageTitle(row.page))), qPrintable(row.state),
                    qPrintable(appearance.toLower()))
          << n << appearance;
    }
}

void PageShots::shots() {
  const QList<ShotRow>& rows = rows_;
  QFETCH(int, row);
  QFETCH(QString, appearance);
  const ShotRow& shot = rows.at(row);
  Tessary* app = windowFor(appearance);
  QVERIFY2(app, "the demo repository did not load");
  Store& s = app->store();
  s.setPage(shot.page);
  app->root().render();
  auto* page = qobject_cast<Page*>(app->root().split()->page());
  QVERIFY(page);
  QCOMPARE(page->id(), shot.page);
  QSignalSpy settled(page, &Page::settled);
  if (shot.prepare) shot.prepare(*page, s);
  // Let the page hear what the preparation changed and start its requests.
  for (int pass = 0; pass < 2; ++pass) QCoreApplication::processEvents();
  if (!page->isSettled()) QVERIFY(settled.wait(settleTimeout));
  app->root().render();
  const QString state = shot.state == u"default" ? QString() : QLatin1Char('-') + shot.state;
  const QString name = QStringLiteral("window-%1-%2%3-%4")
                           .arg(pageIndex(shot.page), 2, 10, QLatin1Char('0'))
                           .arg(slug(pageTitle(shot.page)), state, appearance.toLower());
  QVERIFY2(save(app->window(), name, shot.size), qPrintable(name));
}

void PageShots::cleanupTestCase() { windows().clear(); }

int runPageShots(int argc, char** argv, QList<ShotRow> rows) {
  QApplication app(argc, argv);
  PageShots shots(std::move(rows));
  return QTest::qExec(&shots, argc, argv);
}
