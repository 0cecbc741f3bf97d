// The shared style: the symbol table and its font, the activity strip's
// geometry, the appearance setting and the display paths.

#include <QDirIterator>
#include <QFile>
#include <QGlyphRun>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <cmath>

#include "kit/activity_strip.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "core/pages.h"
#include "core/presentation.h"
#include "shell/launch_path.h"
#include "kit/paths.h"
#include "kit/symbols.h"

namespace {

// Every symbol name that the application's sources ask for by literal.
QStringList requestedSymbols() {
  QStringList names;
  // Matches symbol("x"), symbolPixmap("x") and both with QStringLiteral around the name, which is
  // capture 1. The \s* also spans line breaks, which works because each file is read whole. A name
  // passed in a variable is not found.
  const QRegularExpression call(QString::fromLatin1("symbol(?:Pixmap)?\\(\\s*(?:QStringLiteral\\(\\s*)?\"([^\"]+)\""));
  QDirIterator files(QStringLiteral(SOURCE_ROOT "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto match = call.globalMatch(text); match.hasNext();) names.append(match.next().captured(1));
  }
  names.removeDuplicates();
  return names;
}

int glyphCount(const QString& text, const QFont& font) {
  // glyphRuns is filled only after a line has been laid out, hence the begin, create and end
  // calls. Shaping happens on the way, so a word that the font draws as one ligature counts as a
  // single glyph.
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int count = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) count += static_cast<int>(run.glyphIndexes().size());
  return count;
}

// Looks at alpha alone, so black on transparent counts as ink. A null image has no pixels and
// gives false.
bool anyInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

}  // namespace

class StyleTest : public QObject {
  Q_OBJECT

 private slots:
  void everyRequestedSymbolIsInTheTable() {
    const QStringList requested = requestedSymbols();
    // Guards the scan itself: with a wrong source folder the list would be empty and the loop
    // below would pass without checking any requested name.
    QVERIFY(requested.contains(QStringLiteral("folder")));
    // The page table names its symbols by value.
    QStringList names = requested;
    for (const PageInfo& row : pageTable()) names.append(QString::fromUtf8(row.symbol));
    for (const QString& name : names) QVERIFY2(!materialName(name).isEmpty(), qPrintable(name));
  }

  void everyTableEntryIsOneGlyphOfTheFont() {
    QFont glyphs(symbolFontFamily());
    QVERIFY(!glyphs.family().isEmpty());
    glyphs.setPixelSize(24);
    // Without this Qt may borrow missing glyphs from another font, and the count would no longer
    // speak for the symbol font.
    glyphs.setStyleStrategy(QFont::NoFontMerging);
    for (const QString& name : symbolNames()) {
      const QString ligature = materialName(name);
      // A name the font has no ligature for is shaped letter by letter, so a six-letter word would
      // give six glyphs instead of one.
      QVERIFY2(glyphCount(ligature, glyphs) == 1, qPrintable(name + QStringLiteral(" → ") + ligature));
    }
  }

  void knownSymbolsDrawAndUnknownOnesDrawNothing() {
    QVERIFY(anyInk(symbolPixmap(QStringLiteral("folder"), 24, Qt::black).toImage()));
    QVERIFY(materialName(QStringLiteral("no.such.symbol")).isEmpty());
    QVERIFY(!anyInk(symbolPixmap(QStringLiteral("no.such.symbol"), 24, Qt::black).toImage()));
  }

  void stripDrawsNothingWithoutRoom_data() {
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<double>("width");
    QTest::newRow("empty series") << QList<qint64>{} << 200.0;
    // 3.9 lies just below the 4 points that one bar needs, so even two good values give no bar and
    // no cursor.
    QTest::newRow("narrower than 4") << QList<qint64>{3, 4} << 3.9;
  }

  void stripDrawsNothingWithoutRoom() {
    QFETCH(QList<qint64>, values);
    QFETCH(double, width);
    const StripGeometry g = ::stripGeometry(values, 0, width, 36);
    QVERIFY(g.bars.empty());
    QVERIFY(!g.cursor);
  }

  void stripLayout_data() {
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<double>("width");
    QTest::addColumn<std::vector<double>>("heights");
    QTest::addColumn<std::vector<bool>>("accents");
    QTest::addColumn<double>("cursor");
    // Expected heights are 32 · ln(1 + value) / ln(1 + highest) + 2 in a strip 36 high. In the
    // first row 8 / 4 = 2 buckets; the 5 against a highest of 7 gives about 29.57, and the 7
    // itself gives 34.
    const double full = 34;  // H − 2
    // Max-pooling: 1 5 2 7 3 in two buckets gives 5 and 7.
    QTest::newRow("pooled") << QList<qint64>{1, 5, 2, 7, 3} << qint64{0} << 8.0
                            << std::vector<double>{32 * std::log(6.0) / std::log(8.0) + 2, full}
                            << std::vector<bool>{true, false} << 0.0;
    // Step 1 is the last of two values, so the cursor would stand at 8 × 1 / 1 = 8; being 2 wide,
    // it is held at 8 − 2 = 6. The zero still gets a bar 2 high.
    QTest::newRow("zero and one") << QList<qint64>{0, 1} << qint64{1} << 8.0
                                  << std::vector<double>{2, full} << std::vector<bool>{true, true} << 6.0;
    // −3 counts as 0, which leaves the minimum height of 2. Taken as it is, it would ask for the
    // logarithm of −2.
    QTest::newRow("negative never shows") << QList<qint64>{-3, 1} << qint64{0} << 8.0
                                          << std::vector<double>{2, full} << std::vector<bool>{true, false} << 0.0;
    // With a single value the divisor count − 1 is 0, so the cursor must be put at 0 without
    // dividing. The width has room for 25 bars, but there are never more bars than values.
    QTest::newRow("one value") << QList<qint64>{5} << qint64{0} << 100.0 << std::vector<double>{full}
                               << std::vector<bool>{true} << 0.0;
    // Three buckets 4 apart; the cursor at 12 × 1 / 3 = 4 is exactly bar 1's left edge.
    QTest::newRow("edge on cursor") << QList<qint64>{1, 1, 1, 1} << qint64{1} << 12.0
                                    << std::vector<double>{full, full, full}
                                    << std::vector<bool>{true, true, false} << 4.0;
    // 12 × 3 / 3 = 12 is the strip's right edge, so the cursor moves back by its own width to 10.
    QTest::newRow("last step") << QList<qint64>{1, 1, 1, 1} << qint64{3} << 12.0
                               << std::vector<double>{full, full, full} << std::vector<bool>{true, true, true}
                               << 10.0;
    // A step beyond the last value gives the same picture as the last step.
    QTest::newRow("past the end") << QList<qint64>{1, 1, 1, 1} << qint64{10} << 12.0
                                  << std::vector<double>{full, full, full} << std::vector<bool>{true, true, true}
                                  << 10.0;
  }

  void stripLayout() {
    QFETCH(QList<qint64>, values);
    QFETCH(qint64, step);
    QFETCH(double, width);
    QFETCH(std::vector<double>, heights);
    QFETCH(std::vector<bool>, accents);
    QFETCH(double, cursor);
    const StripGeometry g = ::stripGeometry(values, step, width, 36);
    // QCOMPARE leaves the function on a mismatch, so the loop can index heights by bar. A new data
    // row needs as many accents as heights.
    QCOMPARE(g.bars.size(), heights.size());
    const double pitch = width / static_cast<double>(heights.size());
    for (size_t k = 0; k < g.bars.size(); ++k) {
      const QRectF bar = g.bars[k].rect;
      QVERIFY(std::abs(bar.height() - heights[k]) < 1e-9);
      QVERIFY(std::abs(bar.bottom() - 36) < 1e-9);
      QCOMPARE(bar.left(), pitch * static_cast<double>(k));
      // Neighbouring bars are 1 apart, so a pitch of 4 gives a bar 3 wide. The lower bound keeps a
      // bar from vanishing when the pitch is small.
      QCOMPARE(bar.width(), std::max(pitch - 1, 1.0));
      QCOMPARE(g.bars[k].accent, accents[k]);
    }
    QVERIFY(g.cursor);
    QCOMPARE(*g.cursor, QRectF(cursor, 0, 2, 36));
  }

  void stripKeepsAtMostOneBarPer4Points() {
    const QList<qint64> values(1000, 3);
    // 203 / 4 = 50.75 is rounded down, so 1000 values are pooled into 50 bars.
    QCOMPARE(::stripGeometry(values, 0, 203, 36).bars.size(), size_t{50});
  }

  void appearanceSetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("iris");
    QTest::newRow("Dark") << QStringLiteral("Dark") << int(Scheme::dark) << true;
    QTest::newRow("Light") << QStringLiteral("Light") << int(Scheme::light) << false;
    QTest::newRow("System") << QStringLiteral("System") << int(Scheme::system) << false;
    // An unknown setting falls back to light, not to the system's scheme. The next row shows that
    // the match is case-sensitive: "dark" is unknown too.
    QTest::newRow("unknown") << QStringLiteral("Sepia") << int(Scheme::light) << false;
    QTest::newRow("wrong case") << QStringLiteral("dark") << int(Scheme::light) << false;
  }

  void appearanceSetting() {
    QFETCH(QString, setting);
    QFETCH(int, scheme);
    QFETCH(bool, iris);
    const Appearance look = appearanceFor(setting);
    QCOMPARE(int(look.scheme), scheme);
    QCOMPARE(look.tint, iris ? Color::iris() : systemColor(SystemColor::Indigo));
  }

  void palettesFollowTheScheme() {
    const QPalette dark = paletteFor(true, Color::iris());
    const QPalette light = paletteFor(false, Color::iris());
    QVERIFY(isDark(dark));
    QVERIFY(!isDark(light));
    QCOMPARE(dark.color(QPalette::Window), Color::night());
    // The tint is read back from the palette alone, so code that holds only a QPalette can still
    // get the colour given to paletteFor.
    QCOMPARE(tint(dark), Color::iris());
    QVERIFY(secondary(dark) != secondary(light));
    QCOMPARE(Color::iris(), QColor::fromRgbF(0.51f, 0.55f, 0.98f));
  }

  void launchArgument_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("path");  // "" for refused
    QTest::newRow("absolute") << "/srv/repo" << "/srv/repo";
    // Resolved against the working folder and then cleaned: /home/ada/repo/../other becomes
    // /home/ada/other.
    QTest::newRow("relative") << "repo/../other" << "/home/ada/other";
    QTest::newRow("dot") << "." << "/home/ada";
    QTest::newRow("file URL") << "file:///srv/my%20repo" << "/srv/my repo";
    // A URL that is not a local file has to be refused, not taken for a relative path below the
    // working folder.
    QTest::newRow("web link") << "https://example.com/repo.git" << "";
    QTest::newRow("nothing") << "" << "";
  }

  void launchArgument() {
    QFETCH(QString, argument);
    QFETCH(QString, path);
    const std::optional<QString> folder = launchPath(argument, QStringLiteral("/home/ada"));
    // A refusal arrives as an empty optional. value_or turns it into a null QString, which
    // compares equal to an empty one.
    QCOMPARE(folder.value_or(QString()), path);
  }

  void displayPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("under home") << "/home/ada/src/app" << "app" << "~/src/app";
    QTest::newRow("home itself") << "/home/ada" << "ada" << "~";
    // /home/adam begins with the letters of /home/ada but is another folder, so the prefix counts
    // only when it ends at a path separator.
    QTest::newRow("home as prefix only") << "/home/adam/x" << "x" << "/home/adam/x";
    // The closing slash is skipped when looking for the name, yet stays in the path shown.
    QTest::newRow("elsewhere") << "/srv/git/repo/" << "repo" << "/srv/git/repo/";
    QTest::newRow("root") << "/" << "/" << "/";
  }

  void displayPaths() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(lastComponent(path), name);
    // The home folder is passed in, so the expected texts hold on any machine.
    QCOMPARE(abbreviatedPath(path, QStringLiteral("/home/ada")), shown);
  }
};

// The generated main creates the application object before the tests run; fonts and pixmaps need
// it.
QTEST_MAIN(StyleTest)
#include "style_test.moc"
