// Colours that follow the appearance: labels built in a light window take
// the dark secondary colour when the window turns dark, and back again,
// whether the label belongs to the inspector, a page placeholder or the
// status bar; a restyle runs again on each change and never loops.

#include <QLabel>
#include <QTest>

#include <functional>

#include "analysis/inspector.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/page_placeholder.h"
#include "shell/status_bar.h"

namespace {

QLabel* labelWith(const QWidget* root, const QString& text) {
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

using Build = std::function<QLabel*(Store&, QWidget*)>;

}  // namespace

Q_DECLARE_METATYPE(Build)

class FollowPaletteTest : public QObject {
  Q_OBJECT

  const QColor tintColor_ = QColor(QStringLiteral("#5856d6"));

 private slots:
  void labelsFollowTheWindow_data() {
    QTest::addColumn<Build>("build");
    QTest::newRow("inspector") << Build([](Store& s, QWidget* window) {
      // The value of "Files" for a report without files.
      return labelWith(new Inspector(s, Report{}, window), QStringLiteral("0"));
    });
    QTest::newRow("placeholder") << Build([](Store& s, QWidget* window) {
      return labelWith(new PagePlaceholder(PageId::Hotspots, s, window), QStringLiteral("Hotspots"));
    });
    QTest::newRow("status bar") << Build([](Store&, QWidget* window) {
      auto* bar = new StatusBar(window);
      Report r;
      r.Branch = QStringLiteral("main");
      bar->setState(&r, QDateTime::currentDateTime(), QString());
      return labelWith(bar, QStringLiteral("main"));
    });
  }

  void labelsFollowTheWindow() {
    QFETCH(Build, build);
    Store s;
    QWidget window;
    window.setPalette(paletteFor(false, tintColor_));
    QLabel* label = build(s, &window);
    QVERIFY(label);
    const auto ink = [label] { return label->palette().color(QPalette::WindowText).name(); };
    QCOMPARE(ink(), QStringLiteral("#6e6e76"));
    window.setPalette(paletteFor(true, tintColor_));
    QCOMPARE(ink(), QStringLiteral("#989aa4"));
    window.setPalette(paletteFor(false, tintColor_));
    QCOMPARE(ink(), QStringLiteral("#6e6e76"));
  }

  // A restyle that sets its own widget's palette runs once per change.
  void restyleRunsOncePerChange() {
    QWidget window;
    window.setPalette(paletteFor(false, tintColor_));
    auto* child = new QWidget(&window);
    int runs = 0;
    followPalette(child, [&runs, child] {
      ++runs;
      QPalette p = child->palette();
      p.setColor(QPalette::Button, secondary(p));
      child->setPalette(p);
    });
    QCOMPARE(runs, 1);
    window.setPalette(paletteFor(true, tintColor_));
    QCOMPARE(runs, 2);
    QCOMPARE(child->palette().color(QPalette::Button), secondary(paletteFor(true, tintColor_)));
  }
};

QTEST_MAIN(FollowPaletteTest)
#include "follow_palette_test.moc"
