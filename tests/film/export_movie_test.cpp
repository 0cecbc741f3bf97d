// The export sheet over the demo repository: its texts and clamped range,
// the refused destinations, a real export read back, cancelling, a commit the
// index lacks, and closing while exporting.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QTest>

#include "core/date_style.h"
#include "core/store.h"
#include "demo_store.h"
#include "git_repo.h"
#include "film/destination.h"
#include "film/export_movie.h"
#include "film/film_sources.h"
#include "machine/code_map.h"
#include "machine/machine.h"
#include "movie/movie_probe.h"
#include "pinned.h"

namespace {

// Drives the movie export sheet over the demo repository and checks its options, stills, refusals
// and the file it writes. initTestCase() loads the store and copies its report once; the tests
// then share both and open sheets of their own. Stills and exports finish later, in the event
// loop, so a test calls waitForPreview() or waitForExport() before it reads the outcome. Since s_
// is shared, a sheet that was shown has to leave exportOpen false again for the tests that follow.
const Pinned pinned("UTC", "en_US.UTF-8");

// The names start with a dot, so without QDir::Hidden they would not be listed and the check would
// pass whatever was left behind.
QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".vistrel-*")}, QDir::Files | QDir::Hidden);
}

// Also returns true when the preview failed, so that an error does not cost the full minute.
// Callers tell the two apart through previewReady() or error().
bool waitForPreview(ExportMovie& sheet) {
  return QTest::qWaitFor([&] { return sheet.previewReady() || !sheet.error().isEmpty(); }, 60000);
}

// True means only that no export is running: success, failure, cancelling and a refused start look
// alike here, and error() and result() tell which it was.
bool waitForExport(ExportMovie& sheet) {
  return QTest::qWaitFor([&] { return !sheet.exporting(); }, 120000);
}

}  // namespace

class ExportMovieTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A failure here makes Qt Test skip the other tests, so they may rely on a loaded store and
    // report.
    QVERIFY(loadDemo(s_));
    r_ = *s_.report();
  }

  void textsAndRange() {
    ExportMovie sheet(s_, r_);
    QCOMPARE(sheet.options().start, 0);
    QCOMPARE(sheet.options().end, int(r_.Timeline.size()) - 1);
    QCOMPARE(r_.Timeline.size(), 139);
    QVERIFY(sheet.description(0).startsWith(QStringLiteral("#1   ") + r_.Timeline[0].left(7) + "   "));
    QVERIFY(sheet.description(11).startsWith(QStringLiteral("#12   ") + r_.Timeline[11].left(7)));
    QVERIFY(!sheet.description(0).endsWith(QStringLiteral("\u2014")));
    QCOMPARE(sheet.title(), QFileInfo(r_.Root).fileName());
    const auto info = [&] {
      const FilmOptions o = sheet.options();
      return QStringLiteral("%1 \u00D7 %2 \u00B7 %3 snapshots").arg(o.width()).arg(o.height()).arg(o.indices().size());
    };
    // The three counts fit four snapshots a second plus one, capped at the timeline: the default
    // film of 10 seconds has 41, 30 seconds give 121, and 60 would give 241 but there are just 139
    // commits.
    QCOMPARE(info(), QStringLiteral("1920 \u00D7 1080 \u00B7 41 snapshots"));
    struct Case {
      int seconds;
      qsizetype snapshots;
    };
    for (const Case c : {Case{30, 121}, Case{60, 139}}) {
      FilmOptions o = sheet.options();
      o.seconds = c.seconds;
      sheet.setOptions(o);
      QCOMPARE(sheet.options().indices().size(), c.snapshots);
    }
    // The sliders never cross.
    auto* from = sheet.findChildren<QSlider*>().value(0);
    auto* to = sheet.findChildren<QSlider*>().value(1);
    QVERIFY(from && to);
    // Each handle stops at the other: the start asks for 90 and stays at the end's 40, then the
    // end asks for 3 and stays at the start's 10.
    to->setValue(40);
    from->setValue(90);
    QCOMPARE(sheet.options().start, 40);
    from->setValue(10);
    to->setValue(3);
    QCOMPARE(sheet.options().end, 10);
    QCOMPARE(from->maximum(), 138);
  }

  void previewCounts() {
    // The start and end stills show these counts.
    FilmOptions options;
    // The last index of the 139 commits, set by hand because these options do not come from a
    // sheet.
    options.end = 138;
    const Lookup lookup = s_.index()->lookup;
    const FilmFrame first = previewFrame(r_, &lookup, 0, options, {});
    const FilmFrame last = previewFrame(r_, &lookup, 138, options, {});
    QCOMPARE(first.count, 18);
    QCOMPARE(first.lines, 539);
    QCOMPARE(last.count, 17);
    QCOMPARE(last.lines, 1543);
    // A commit the index does not know is dated today, not refused.
    const FilmFrame unknown = previewFrame(r_, nullptr, 0, options, {});
    QCOMPARE(unknown.date, formatDate(QDateTime::currentSecsSinceEpoch(), skeleton::abbreviated));

    ExportMovie sheet(s_, r_);
    QVERIFY(!sheet.previewReady());
    QVERIFY(waitForPreview(sheet));
    // Half the movie's 1920 by 1080 in each direction.
    QCOMPARE(sheet.still().size(), QSize(960, 540));
    FilmOptions growth = sheet.options();
    growth.growth = true;
    growth.ratio = 1;
    sheet.setOptions(growth);
    QVERIFY(!sheet.previewReady());  // the spinner, never the old still
    QVERIFY(waitForPreview(sheet));
    // Ratio 1 makes the still square and keeps its height of 540.
    QCOMPARE(sheet.still().size(), QSize(540, 540));
    QVERIFY(sheet.error().isEmpty());
  }

  void refusesDestinationsInsideTheRepository() {
    QTemporaryDir outside;
    const QString link = outside.filePath("into-repo");
    // Through this link a path that reads as outside still ends up in the repository, so comparing
    // the text of paths is not enough.
    QVERIFY(QFile::link(r_.Root, link));
    // Starts with the same text as the root but is a different folder, so a bare prefix test would
    // wrongly refuse it.
    const QString sibling = r_.Root + "-old";
    QDir().mkpath(sibling);
    struct Case {
      QString path;
      bool inside;
    };
    const Case cases[] = {
        {r_.Root + "/Vistrel.mp4", true},
        {r_.Root + "/src/deeper.mp4", true},
        {link + "/Vistrel.mp4", true},
        {sibling + "/Vistrel.mp4", false},
        {outside.filePath("Vistrel.mp4"), false},
    };
    for (const Case& c : cases) QCOMPARE(insideRepository(c.path, r_.Root), c.inside);
    QDir(sibling).removeRecursively();

    ExportMovie sheet(s_, r_);
    for (const QString& path : {r_.Root + "/Vistrel.mp4", link + "/Vistrel.mp4"}) {
      // Stands in for asking the user, so save() gets its path at once.
      sheet.chooseDestination = [path] { return path; };
      sheet.save();
      // The refusal comes before any export starts, so there is nothing to wait for.
      QVERIFY(!sheet.exporting());
      QCOMPARE(sheet.error(), QStringLiteral("Choose a location outside the repository."));
      QVERIFY(!QFile::exists(r_.Root + "/Vistrel.mp4"));
      QVERIFY(leftovers(r_.Root).isEmpty());
    }
  }

  void exportsTheDemo() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Vistrel.mp4");
    ExportMovie sheet(s_, r_);
    sheet.show();
    QVERIFY(s_.exportOpen);
    sheet.chooseDestination = [path] { return path; };
    sheet.save();
    QVERIFY(sheet.exporting());
    QVERIFY(waitForExport(sheet));
    QCOMPARE(sheet.error(), QString());
    QCOMPARE(sheet.result(), path);
    QCOMPARE(sheet.progress(), 1.0);
    const MovieProbe movie = probe(path);
    QVERIFY(movie.opened);
    QCOMPARE(movie.streams, 1);
    QCOMPARE(movie.codec, std::string("h264"));
    QCOMPARE(movie.width, 1920);
    QCOMPARE(movie.height, 1080);
    QCOMPARE(movie.pixels, std::string("yuv420p"));
    // 240 frames over 10 seconds are 24 a second.
    QCOMPARE(movie.frames, 240);
    QCOMPARE(movie.duration, 10.0);
    QVERIFY(leftovers(folder.path()).isEmpty());

    // A refusal afterwards keeps the movie to reveal.
    sheet.chooseDestination = [this] { return r_.Root + "/again.mp4"; };
    sheet.save();
    QCOMPARE(sheet.result(), path);
    QCOMPARE(sheet.error(), QStringLiteral("Choose a location outside the repository."));
    sheet.hide();
    QVERIFY(!s_.exportOpen);
  }

  void cancelAndMissingRevision() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Vistrel.mp4");
    {
      // The inner scope closes the file before the export begins. Its content shows later whether
      // cancelling touched the existing movie.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    ExportMovie sheet(s_, r_);
    FilmOptions o = sheet.options();
    // The longer film leaves time to cancel before it is done.
    o.seconds = 60;
    sheet.setOptions(o);
    sheet.chooseDestination = [path] { return path; };
    sheet.save();
    // Waits for the first progress, so that Cancel meets an export already at work.
    QVERIFY(QTest::qWaitFor([&] { return sheet.progress() > 0; }, 120000));
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Cancel")) button->click();
    QVERIFY(waitForExport(sheet));
    QCOMPARE(sheet.error(), QStringLiteral("Export cancelled"));
    QCOMPARE(sheet.result(), QString());
    QVERIFY(leftovers(folder.path()).isEmpty());
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The earlier file is intact, so a cancelled export must not have written over its
    // destination.
    QCOMPARE(old.readAll(), QByteArray("old"));

    // An index without the middle commit: the export fails, the preview still works.
    Store other;
    QVERIFY(loadDemo(other));
    // Works on a copy of the index, then hands it to the store, so the one already in use is not
    // changed. Entry 69 is the middle of 0 to 138.
    auto index = std::make_shared<Index>(*other.index());
    index->lookup.remove(other.report()->Timeline[69]);
    other.setIndex(index);
    ExportMovie lacking(other, *other.report());
    lacking.chooseDestination = [&] { return folder.filePath("lacking.mp4"); };
    lacking.save();
    QVERIFY(waitForExport(lacking));
    QCOMPARE(lacking.error(), QStringLiteral("Revision unavailable"));
    // The dash takes the place of what the index would have told about the commit.
    QVERIFY(lacking.description(69).endsWith(QStringLiteral("\u2014")));
    lacking.setPreviewIndex(1);
    QVERIFY(waitForPreview(lacking));
    QVERIFY(lacking.previewReady());
    QVERIFY(leftovers(folder.path()).isEmpty());
  }

  void aTimelineOfOneCommit() {
    QTemporaryDir folder;
    const QString root = makeRepo(folder.filePath("one"), 1);
    Store one;
    const QUuid before = one.scanID();
    one.load(root);
    // The scan ID has to differ from the one before load(), or the wait could end on the state the
    // store started in.
    QVERIFY(QTest::qWaitFor([&] { return one.report() && one.status().isEmpty() && one.scanID() != before; }, 60000));
    ExportMovie sheet(one, *one.report());
    QCOMPARE(sheet.options().start, 0);
    QCOMPARE(sheet.options().end, 0);
    QCOMPARE(sheet.options().indices(), QList<int>{0});
    const QList<QSlider*> sliders = sheet.findChildren<QSlider*>();
    // With one commit the range is 0 to 0. The slider still gets a maximum of 1, but is disabled
    // as there is nothing to choose.
    QCOMPARE(sliders.value(0)->maximum(), 1);
    QVERIFY(!sliders.value(0)->isEnabled());
    FilmOptions growth = sheet.options();
    // Growth over a single commit has no second state to move to, yet every preview position must
    // still give a picture.
    growth.growth = true;
    sheet.setOptions(growth);
    for (const int at : {0, 1, 2}) {
      sheet.setPreviewIndex(at);
      QVERIFY(waitForPreview(sheet));
      QVERIFY(sheet.previewReady());
    }
    const QString path = folder.filePath("one.mp4");
    sheet.chooseDestination = [path] { return path; };
    sheet.save();
    QVERIFY(waitForExport(sheet));
    QCOMPARE(sheet.error(), QString());
    // The length does not depend on the number of snapshots: one commit fills the same 240 frames.
    QCOMPARE(probe(path).frames, 240);
  }

  void theTimeMachineOpensTheSheet() {
    Machine page(s_, r_);
    QVERIFY(!page.exporting());
    QPushButton* button = nullptr;
    for (QPushButton* candidate : page.findChildren<QPushButton*>())
      if (candidate->text() == QStringLiteral("Export")) button = candidate;
    QVERIFY(button);
    // The page makes the sheet its child on this click, which is how findChild() gets hold of it.
    button->click();
    auto* sheet = page.findChild<ExportMovie*>();
    QVERIFY(sheet);
    QVERIFY(page.exporting());
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    QVERIFY(s_.exportOpen);
    QCOMPARE(sheet->options().end, int(r_.Timeline.size()) - 1);
    // Dismissing the sheet has to reset both the page's own state and the flag in the shared
    // store.
    sheet->reject();
    QVERIFY(!page.exporting());
    QVERIFY(!s_.exportOpen);
  }

  void closingWhileExportingCancels() {
    QTemporaryDir folder;
    // On the heap, because the test destroys the sheet itself in the middle of the export.
    auto* sheet = new ExportMovie(s_, r_);
    sheet->show();
    sheet->chooseDestination = [&] { return folder.filePath("closed.mp4"); };
    sheet->save();
    // Neither Escape nor closing the window ends the sheet while it exports.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QVERIFY(sheet->isVisible());
    sheet->close();
    QVERIFY(sheet->isVisible());
    // Unlike Escape and close(), destruction cannot be declined, so this is what cancels the
    // export.
    delete sheet;
    QVERIFY(!s_.exportOpen);
    // The temporary file may outlast the sheet for a moment, so its removal is waited for and not
    // checked at once.
    QVERIFY(QTest::qWaitFor([&] { return leftovers(folder.path()).isEmpty(); }, 60000));
    QVERIFY(!QFile::exists(folder.filePath("closed.mp4")));
  }

 private:
  Store s_;
  Report r_;
};

QTEST_MAIN(ExportMovieTest)
#include "export_movie_test.moc"
