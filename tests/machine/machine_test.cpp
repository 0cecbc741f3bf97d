// The time machine over the demo repository: the texts at the tip, moves and
// their change summaries, the outline's marks and removed rows, the preview in
// both modes, playback driven interval by interval, the date picker, the
// keyboard, "Blame", "Export"; then over small repositories through a recording engine:
// the neighbour cache and the prefetch, and a move or leaving the page ending
// the engine run of a snapshot that is still loading; a failed load.

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <signal.h>

#include <memory>

#include "core/runner.h"
#include "core/store.h"
#include "film/export_movie.h"
#include "kit/activity_strip.h"
#include "kit/code_viewer.h"
#include "kit/elided_label.h"
#include "kit/segmented_picker.h"
#include "machine/code_map.h"
#include "machine/machine.h"
#include "machine/snapshot_panes.h"
#include "machine/snapshot_tree_model.h"
#include "support/demo_store.h"
#include "support/git_repo.h"
#include "support/pinned.h"

using machine::Transport;

namespace {

const Pinned pinned("UTC", "en_US.UTF-8");

constexpr int timeout = 60000;

// Lets the page hear the store, then waits until the snapshot at the
// position is displayed and every request of the page has answered.
void hear() {
  for (int pass = 0; pass < 2; ++pass) QCoreApplication::processEvents();
}

bool settle(Machine& m) {
  hear();
  return QTest::qWaitFor([&] { return m.isSettled() && m.loaded() == m.hash(); }, timeout);
}

QStringList summary(const Machine& m) {
  return {m.summaryText(1)->text(), m.summaryText(2)->text(), m.summaryText(3)->text()};
}

QString mark(const Machine& m, const QString& path) {
  return m.panes()->model().indexOfPath(path).data(SnapshotTreeModel::MarkRole).toString();
}

bool running(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

// An engine that records each run's arguments in `log`, and for a "tree"
// of the id in `block` writes its process id to `pid` and waits forever.
QString recordingEngine(const QString& folder) {
  const QString path = folder + "/engine";
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return {};
  script.write(QStringLiteral("#!/bin/sh\n"
                              "echo \"$*\" >> '%1/log'\n"
                              "if [ \"$1\" = tree ] && [ \"$3\" = \"$(cat '%1/block' 2>/dev/null)\" ]; then\n"
                              "  echo $$ > '%1/pid'\n"
                              "  exec sleep 600\n"
                              "fi\n"
                              "exec '%2' \"$@\"\n")
                   .arg(folder, QStringLiteral(TESSARY_PATH))
                   .toUtf8());
  script.close();
  script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  return path;
}

QStringList logged(const QString& folder) {
  QFile log(folder + "/log");
  if (!log.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int treeRuns(const QString& folder, const QString& hash) {
  int n = 0;
  for (const QString& line : logged(folder))
    if (line.startsWith(QStringLiteral("tree ")) && line.endsWith(u' ' + hash)) ++n;
  return n;
}

qint64 pidIn(const QString& folder) {
  QFile file(folder + "/pid");
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

}  // namespace

class MachineTest : public QObject {
  Q_OBJECT

  Store s;
  qint64 tip = 0;

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(loadDemo(s, timeout));
    QVERIFY(s.index() && s.error().isEmpty());
    tip = s.report()->Timeline.size() - 1;
    QCOMPARE(tip, 138);
  }

  void init() {
    setEnginePath(QStringLiteral(TESSARY_PATH));
    s.setStep(tip);
    s.setPath(QString());
    s.setError(QString());
    s.setPage(PageId::TimeMachine);
  }

  void tipAfterLoading() {
    Machine m(s, *s.report());
    QVERIFY(!m.isSettled());
    QVERIFY(settle(m));
    QCOMPARE(m.positionText()->text(), QStringLiteral("First parent  \u00b7  139 / 139"));
    QCOMPARE(m.messageText()->text(), QStringLiteral("Update web/index.ts \u00b7 iteration 140"));
    QCOMPARE(m.authorText()->text(), QStringLiteral("Ines Duarte <dev2@duzez.example>"));
    QCOMPARE(summary(m), (QStringList{"+0 added", "~0 modified", "\u22120 removed"}));
    QVERIFY(m.summaryText(0)->isHidden());
    // The first file is selected without opening the inspector.
    QCOMPARE(s.path(), QStringLiteral("README.md"));
    QCOMPARE(m.commitMenu()->text(), s.report()->Tip.left(8));
    const QList<QAction*> items = m.commitMenu()->menu()->actions();
    QCOMPARE(items.size(), 100);
    QVERIFY(items.first()->text().endsWith(QStringLiteral(" Update web/index.ts \u00b7 iteration 140")));
    QVERIFY(items.last()->text().endsWith(QStringLiteral(" Update Sources/Duzez.swift \u00b7 iteration 40")));
    QCOMPARE(m.datePicker()->date(), m.commit()->day().toLocalTime().date());
    QCOMPARE(m.strip()->step(), tip);
    QCOMPARE(m.lastAnimation(), 0.0);  // the first snapshot never animates
    QVERIFY(m.map());
    // The prominent button draws its white symbol over the tint.
    const QImage play = m.transportButton(Transport::PlayPause)->grab().toImage();
    qsizetype white = 0;
    for (int y = 0; y < play.height(); ++y)
      for (int x = 0; x < play.width(); ++x) white += qGray(play.pixel(x, y)) > 200;
    QVERIFY(white > 10);
  }

  void moves() {
    Machine m(s, *s.report());
    QVERIFY(settle(m));
    m.press(Transport::Back);
    hear();
    QVERIFY(m.summaryText(1)->isHidden() && !m.summaryText(0)->isHidden());
    QVERIFY(settle(m));
    QCOMPARE(m.positionText()->text(), QStringLiteral("First parent  \u00b7  138 / 139"));
    QCOMPARE(m.summaryText(2)->text(), QStringLiteral("~2 modified"));
    QCOMPARE(m.lastAnimation(), 0.38);
    m.press(Transport::First);
    QVERIFY(settle(m));
    QCOMPARE(m.positionText()->text(), QStringLiteral("First parent  \u00b7  1 / 139"));
    QCOMPARE(m.files().size(), 18);
    QCOMPARE(m.summaryText(1)->text(), QStringLiteral("+1 added"));
    QCOMPARE(m.summaryText(2)->text(), QStringLiteral("~9 modified"));

    m.setMode(machine::Source);
    s.setStep(18);
    QVERIFY(settle(m));
    m.press(Transport::Forward);
    QVERIFY(settle(m));
    QCOMPARE(summary(m), (QStringList{"+1 added", "~2 modified", "\u22121 removed"}));
    QCOMPARE(mark(m, "archived.txt"), QStringLiteral("+0 \u22120"));
    QCOMPARE(m.lastAnimation(), 0.0);  // only the map animates

    s.setStep(53);
    QVERIFY(settle(m));
    m.press(Transport::Forward);
    QVERIFY(settle(m));
    QCOMPARE(summary(m), (QStringList{"+0 added", "~1 modified", "\u22121 removed"}));
    QCOMPARE(m.removed().size(), 1);
    const QModelIndex gone = m.panes()->model().indexOfPath("archived.txt");
    QCOMPARE(gone.data().toString(), QStringLiteral("\u2212 archived.txt"));
    QCOMPARE(gone.data(SnapshotTreeModel::KindRole).toInt(), int(SnapshotTreeModel::Removed));
    QCOMPARE(mark(m, "README.md"), QStringLiteral("+128 \u2212120"));

    // A step past the end shows the tip and says where the step is.
    s.setStep(tip + 5);
    QVERIFY(settle(m));
    QCOMPARE(m.loaded(), s.report()->Tip);
    QCOMPARE(m.positionText()->text(), QStringLiteral("First parent  \u00b7  144 / 139"));
  }

  void preview() {
    Machine m(s, *s.report());
    m.setMode(machine::Source);
    QVERIFY(!m.map());
    QVERIFY(!m.blameButton()->isHidden());
    QVERIFY(settle(m));
    QCOMPARE(mark(m, "web/index.ts"), QStringLiteral("+187 \u2212179"));
    QVERIFY(m.panes()->content().startsWith(QStringLiteral("// README.md revision 135")));
    QCOMPARE(m.panes()->viewer()->content(), m.panes()->content());
    QVERIFY(!m.panes()->viewer()->patch());

    m.setMode(machine::DiffToTip);
    QVERIFY(settle(m));
    QCOMPARE(m.panes()->content(), QStringLiteral("No changes or empty file"));
    QVERIFY(m.panes()->viewer()->patch());
    s.setStep(0);
    hear();
    QCOMPARE(m.panes()->content(), QStringLiteral("Loading\u2026"));
    QVERIFY(settle(m));
    QVERIFY(m.panes()->content().contains(QStringLiteral("1 file changed, 208 insertions(+), 74 deletions(-)")));

    // A removed path has no text in the snapshot; its patch to the tip is asked for.
    s.setStep(54);
    s.setPath(QStringLiteral("archived.txt"));
    QVERIFY(settle(m));
    m.setMode(machine::Source);
    QVERIFY(settle(m));
    QCOMPARE(m.panes()->content(), QStringLiteral("Select a file in this snapshot."));

    // The filter narrows the outline, the removed rows stay.
    m.panes()->filterField()->setText(QStringLiteral("WEB/"));
    QCOMPARE(m.panes()->model().rowCount(), 2);
    QVERIFY(m.panes()->model().indexOfFolder("web").isValid());
  }

  void playback() {
    Machine m(s, *s.report());
    s.setStep(tip - 1);
    QVERIFY(settle(m));
    m.press(Transport::PlayPause);
    QVERIFY(m.playing());
    QVERIFY(m.playback().isActive());
    QCOMPARE(m.playback().interval(), 1000);
    m.setSpeed(5);
    QCOMPARE(m.playback().interval(), 200);
    QCOMPARE(m.speedPicker()->currentText(), QStringLiteral("5\u00d7"));
    // The test plays interval by interval.
    m.playback().stop();
    m.tick();
    QCOMPARE(s.step(), tip);
    m.tick();  // still loading: the position waits
    QCOMPARE(s.step(), tip);
    QVERIFY(m.playing());
    QVERIFY(settle(m));
    QCOMPARE(m.lastAnimation(), 0.16);

    // Pausing while playback waits at the tip stays there.
    m.press(Transport::PlayPause);
    QVERIFY(!m.playing() && !m.playback().isActive());
    QCOMPARE(m.positionText()->text(), QStringLiteral("First parent  \u00b7  139 / 139"));
    // Play at the tip starts over.
    m.press(Transport::PlayPause);
    m.playback().stop();
    hear();
    QVERIFY(m.playing());
    QCOMPARE(m.positionText()->text(), QStringLiteral("First parent  \u00b7  1 / 139"));
    QVERIFY(settle(m));
    m.tick();
    QCOMPARE(s.step(), 1);

    // The date picker and the commit menu leave playback on; the slider stops it.
    m.datePicker()->setDate(QDate(2000, 1, 1));
    QCOMPARE(s.step(), 0);
    QVERIFY(m.playing());
    m.commitMenu()->menu()->actions().at(3)->trigger();
    QCOMPARE(s.step(), tip - 3);
    QVERIFY(m.playing());
    QVERIFY(settle(m));
    m.slider()->setFocus();
    QTest::keyClick(m.slider(), Qt::Key_Left);
    QVERIFY(!m.playing());
    QCOMPARE(s.step(), tip - 4);

    // Playing into the tip stops there.
    s.setStep(tip);
    QVERIFY(settle(m));
    m.press(Transport::PlayPause);
    m.playback().stop();
    s.setStep(tip);
    QVERIFY(settle(m));
    m.tick();
    QVERIFY(!m.playing());
    QCOMPARE(s.step(), tip);
  }

  void datePicker() {
    Machine m(s, *s.report());
    QVERIFY(settle(m));
    const QDate shown = m.datePicker()->date();
    // Another date of the shown commit's day changes nothing; the picker follows moves without moving.
    m.datePicker()->setDate(shown);
    QCOMPARE(s.step(), tip);
    m.press(Transport::First);
    QVERIFY(settle(m));
    QCOMPARE(m.datePicker()->date(), m.commit()->day().toLocalTime().date());
    QCOMPARE(s.step(), 0);
    m.datePicker()->setDate(shown.addYears(1));
    QCOMPARE(s.step(), tip);
  }

  void blameAndKeyboard() {
    Machine m(s, *s.report());
    m.resize(1200, 800);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    m.setMode(machine::Source);
    QVERIFY(settle(m));
    QVERIFY(m.blameButton()->isVisible() && m.blameButton()->isEnabled());

    // Tab reaches every control of the page.
    QList<QWidget*> controls;
    controls << m.blameButton() << m.exportButton() << m.datePicker() << m.speedPicker() << m.slider()
             << m.commitMenu() << m.panes()->filterField() << m.panes()->tree();
    for (const Transport t : {Transport::First, Transport::Back, Transport::PlayPause, Transport::Forward, Transport::Last})
      controls << m.transportButton(t);
    QSet<QWidget*> reached;
    QWidget* w = &m;
    for (int n = 0; n < 500; ++n) {
      w = w->nextInFocusChain();
      if (w->isVisibleTo(&m) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) reached.insert(w);
    }
    for (QWidget* control : controls)
      QVERIFY2(reached.contains(control), qPrintable(control->accessibleName()));
    // The mode picker is one stop: its current segment; arrows move between segments.
    const QList<QToolButton*> segments = m.modePicker()->findChildren<QToolButton*>();
    QVERIFY(std::any_of(segments.begin(), segments.end(), [&](QToolButton* b) { return reached.contains(b); }));

    // Arrows in the outline pick files, passing over folders.
    m.panes()->tree()->setFocus();
    s.setInspector(false);
    QTest::keyClick(m.panes()->tree(), Qt::Key_Down);
    for (int n = 0; n < 10 && s.path() == QStringLiteral("README.md"); ++n)
      QTest::keyClick(m.panes()->tree(), Qt::Key_Down);
    QCOMPARE(s.path(), QStringLiteral("go.mod"));
    QVERIFY(s.inspector());

    s.setStep(tip - 1);
    QVERIFY(settle(m));
    m.press(Transport::PlayPause);
    m.blameButton()->click();
    QVERIFY(!m.playing());
    QCOMPARE(s.blameRevision, s.report()->Timeline.at(tip - 1));
    QCOMPARE(s.page(), pageIndex(PageId::BlameExplorer));
    s.blameRevision.clear();
  }

  // "Export" stops playback and shows the movie sheet, which holds the
  // store's export flag while it is open; closing it ends the export state.
  void exportSheet() {
    Machine m(s, *s.report());
    QVERIFY(settle(m));
    s.setStep(tip - 2);
    QVERIFY(settle(m));
    m.press(Transport::PlayPause);
    m.exportButton()->click();
    QVERIFY(!m.playing());
    QVERIFY(m.exporting());
    auto* sheet = m.findChild<ExportMovie*>();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitFor([&] { return sheet->isVisible(); }, timeout));
    QVERIFY(s.exportOpen);
    QPointer<ExportMovie> alive(sheet);
    QPushButton* close = nullptr;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Close")) close = button;
    QVERIFY(close);
    close->click();
    QVERIFY(!m.exporting());
    QVERIFY(QTest::qWaitFor([&] { return alive.isNull(); }, timeout));
    QVERIFY(!s.exportOpen);
  }

  void failedLoad() {
    Machine m(s, *s.report());
    QVERIFY(settle(m));
    m.setMode(machine::Source);
    QVERIFY(settle(m));
    m.press(Transport::PlayPause);
    setEnginePath(QStringLiteral("/nonexistent/tessary"));
    s.setStep(70);
    QVERIFY(QTest::qWaitFor([&] { return !s.error().isEmpty(); }, timeout));
    QVERIFY(!m.playing());
    QVERIFY(!m.summaryText(0)->isHidden());
    QVERIFY(m.summaryText(1)->isHidden());
    QVERIFY(!m.blameButton()->isEnabled());
    QCOMPARE(m.loaded(), s.report()->Tip);
    QCOMPARE(m.panes()->content(), QStringLiteral("Loading\u2026"));
  }

  // The neighbour cache over a six-commit repository: each load keeps the
  // snapshots within one position and fetches the next one ahead, never the tip.
  void cacheAndPrefetch() {
    QTemporaryDir dir;
    const QString repo = makeRepo(dir.path() + "/repo", 6);
    setEnginePath(recordingEngine(dir.path()));
    Store small;
    const QUuid before = small.scanID();
    small.load(repo);
    QVERIFY(QTest::qWaitFor([&] { return small.report() && small.status().isEmpty() && small.scanID() != before; },
                            timeout));
    const QStringList ids = small.report()->Timeline;
    QCOMPARE(ids.size(), 6);
    auto m = std::make_unique<Machine>(small, *small.report());
    QVERIFY(settle(*m));
    QCOMPARE(treeRuns(dir.path(), ids[5]), 0);  // the tip comes from the report
    QCOMPARE(treeRuns(dir.path(), ids[4]), 0);  // and the next-to-tip is not fetched ahead

    small.setStep(2);
    QVERIFY(settle(*m));
    QCOMPARE(treeRuns(dir.path(), ids[2]), 1);
    QCOMPARE(treeRuns(dir.path(), ids[3]), 1);  // ahead
    m->press(Transport::Forward);
    QVERIFY(settle(*m));
    QCOMPARE(treeRuns(dir.path(), ids[3]), 1);  // from the cache
    QCOMPARE(treeRuns(dir.path(), ids[4]), 1);  // ahead
    m->press(Transport::Forward);
    QVERIFY(settle(*m));
    QCOMPARE(treeRuns(dir.path(), ids[4]), 1);
    QStringList kept = m->nearby().keys();
    kept.sort();
    QStringList near{ids[3], ids[4]};
    near.sort();
    QCOMPARE(kept, near);
    QCOMPARE(m->summaryText(1)->text(), QStringLiteral("+0 added"));
    QCOMPARE(m->summaryText(2)->text(), QStringLiteral("~1 modified"));

    // A move while a snapshot is fetched ends that engine run, and its answer never shows.
    QFile block(dir.path() + "/block");
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.write(ids[1].toUtf8());
    block.close();
    small.setStep(1);
    QVERIFY(QTest::qWaitFor([&] { return running(pidIn(dir.path())); }, timeout));
    const qint64 first = pidIn(dir.path());
    small.setStep(3);
    QVERIFY(settle(*m));
    QCOMPARE(m->loaded(), ids[3]);
    QVERIFY(QTest::qWaitFor([&] { return !running(first); }, timeout));
    QVERIFY(small.error().isEmpty());

    // So does leaving the page.
    QFile::remove(dir.path() + "/pid");
    small.setStep(1);
    QVERIFY(QTest::qWaitFor([&] { return running(pidIn(dir.path())); }, timeout));
    const qint64 second = pidIn(dir.path());
    m.reset();
    QVERIFY(QTest::qWaitFor([&] { return !running(second); }, timeout));
    QVERIFY(small.error().isEmpty());
  }
};

QTEST_MAIN(MachineTest)
#include "machine_test.moc"
