// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>

#include "analysis/advisor_page.h"
#include "analysis/coupling_page.h"
#include "analysis/file_timeline.h"
#include "analysis/heat_map.h"
#include "analysis/inspector.h"
#include "analysis/overview.h"
#include "analysis/overview_model.h"
#include "analysis/owners.h"
#include "core/settings.h"
#include "support/page_shots.h"

namespace {

// The pointer over the heat map's cell two days before today.
void hoverHeat(Page& page, Store& s) {
  s.setDays(7);
  HeatMap* heat = static_cast<Overview&>(page).heatMap();
  const QPointF at = heat::cell(heat::cells - 3, heat->width()).center();
  QMouseEvent move(QEvent::MouseMove, at, heat->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(heat, &move);
}

// The overview scrolled to its lists, the pointer gone.
void lists(Page& page, Store& s) {
  s.setDays(0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(static_cast<Overview&>(page).heatMap(), &leave);
  auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("overviewScroll"));
  scroll->widget()->adjustSize();
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

// The hotspot rows share one page, in this order: by commits, extension md, by "Added".
void extension(Page& page, const QString& text) {
  for (QLineEdit* field : page.findChildren<QLineEdit*>())
    if (field->placeholderText() == QStringLiteral("Extension")) field->setText(text);
}

void allTime(Page&, Store& s) { s.setDays(0); }

void extensionMd(Page& page, Store& s) {
  s.setDays(0);
  extension(page, QStringLiteral("md"));
}

void sortByAdded(Page& page, Store&) {
  extension(page, QString());
  for (QAbstractButton* button : page.findChildren<QAbstractButton*>(QStringLiteral("sortColumn")))
    if (button->text() == QStringLiteral("Added")) button->click();
}

// The co-change rows of the coupling page and the inspector, computed for
// the store's current inputs.
void settleRows(Page& page, Store& s) {
  QCoreApplication::processEvents();  // the views hear the store
  QList<QPointer<Pairs>> shown;
  if (auto* coupling = qobject_cast<Coupling*>(&page)) shown.append(coupling->pairs());
  if (auto* inspector = page.window()->findChild<Inspector*>(); inspector && inspector->pairs())
    shown.append(inspector->pairs());
  for (const QPointer<Pairs>& pairs : shown)
    QVERIFY(QTest::qWaitFor(
        [&] { return !pairs || (pairs->jobs().key() == pairsKey(s) && !pairs->jobs().busy()); }, 60000));
}

// The coupling page in one mode with a minimum, and the inspector on `path`
// (the page's own file when none), over the whole history.
ShotRow coupling(const char* state, bool graph, qint64 minimum, const char* path = nullptr) {
  return {PageId::ChangeCoupling, QString::fromUtf8(state), [=](Page& page, Store& s) {
            if (auto* rows = qobject_cast<Coupling*>(&page)) rows->setGraph(graph);
            s.setDays(0);
            s.setMinimum(minimum);
            if (path) s.select(QString::fromUtf8(path));
            settleRows(page, s);
          }};
}

// The advisor after the watch loop's scan of the demo as it stands: clean,
// or with web/index.ts edited and rescanned.
void scanned(Store& s, bool edited) {
  Settings::shared().set(QStringLiteral("liveAdvisor"), true);
  const QString file = s.report()->Root + QStringLiteral("/web/index.ts");
  if (edited && s.dirty().isEmpty()) {
    QFile index(file);
    QVERIFY(index.open(QIODevice::Append));
    index.write("// edited\n");
    index.close();
    s.setScanID(QUuid::createUuid());
  }
  QVERIFY(QTest::qWaitFor(
      [&] { return s.scanDate().isValid() && s.dirty().isEmpty() != edited && s.candidates().isEmpty() != edited; },
      60000));
}

void advisorClean(Page&, Store& s) { scanned(s, false); }

void advisorEdited(Page& page, Store& s) {
  scanned(s, true);
  s.setDismissed({});
  static_cast<Advisor&>(page).setIncludeHidden(false);
}

void advisorHidden(Page& page, Store& s) {
  scanned(s, true);
  s.setDismissed({{QStringLiteral("Sources/Duzez.swift"), QStringLiteral("Ignored")}});
  static_cast<Advisor&>(page).setIncludeHidden(true);
}

// The sheet is a window of its own: shot here, beside the page's shot.
void advisorEvidence(Page& page, Store& s) {
  advisorEdited(page, s);
  auto& advisor = static_cast<Advisor&>(page);
  advisor.setEvidence(advisor.model()->rowAt(0));
  EvidenceSheet* sheet = advisor.sheet();
  QVERIFY(sheet);
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  const QString look = Settings::shared().text(QStringLiteral("appearance")).toLower();
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  QVERIFY(sheet->grab().save(QStringLiteral(SCREENSHOT_DIR "/sheet-09-change-advisor-evidence-%1.png").arg(look)));
}

// A scan that cannot run; the automatic scan off, so no later scan clears it.
void advisorFailure(Page& page, Store& s) {
  static_cast<Advisor&>(page).setEvidence(std::nullopt);
  const QDateTime before = s.scanDate();
  Settings::shared().set(QStringLiteral("liveAdvisor"), false);
  QVERIFY(QTest::qWaitFor([&] { return s.scanDate() != before; }, 60000));
  s.setScanFailure(QStringLiteral("Viewing a different revision. Open the checked-out branch to scan."));
}

// The file timeline of `path` in one measure; the page hears the path at
// once, so its request runs before the shot waits.
ShotRow timeline(const char* state, const char* path, bool monthly = false) {
  return {PageId::FileTimeline, QString::fromUtf8(state), [=](Page& page, Store& s) {
            static_cast<FileTimeline&>(page).setMonthly(monthly);
            s.setPath(QString::fromUtf8(path));
            QCoreApplication::processEvents();
          }};
}

// The ownership page over the whole repository with one filter, optionally
// with a file's authors shown.
ShotRow owners(const char* state, int filter, const char* expanded = nullptr) {
  return {PageId::CodeOwnership, QString::fromUtf8(state), [=](Page& page, Store&) {
            auto& owners = static_cast<Owners&>(page);
            owners.setDirectory(QString());
            owners.setQuery(QString());
            owners.setFilter(filter);
            if (!expanded) return;
            const OwnersModel& model = *owners.model();
            for (int i = 0; i < model.rowCount(); ++i)
              if (model.index(i, 0).data(OwnersModel::PathRole).toString() == QString::fromUtf8(expanded))
                owners.list()->expand(model.index(i, 0));
          }};
}

}  // namespace

const QList<ShotRow> rows = {
    {PageId::Overview},
    {PageId::Overview, "7-days-heat-hover", hoverHeat},
    {PageId::Overview, "lists", lists},
    {PageId::Hotspots, "default", allTime},
    {PageId::Hotspots, "extension-md", extensionMd},
    {PageId::Hotspots, "added", sortByAdded},
    coupling("default", true, 3),
    coupling("ranking", false, 3),
    coupling("empty", true, 48),
    coupling("inspector-root", false, 3, ""),
    coupling("inspector-web", false, 3, "web/"),
    coupling("inspector-duzez", false, 3, "Sources/Duzez.swift"),
    {PageId::ChangeAdvisor, "default", advisorClean},
    {PageId::ChangeAdvisor, "edited", advisorEdited},
    {PageId::ChangeAdvisor, "show-hidden", advisorHidden},
    {PageId::ChangeAdvisor, "evidence", advisorEvidence},
    {PageId::ChangeAdvisor, "failure", advisorFailure},
    timeline("default", "README.md"),
    timeline("monthly", "README.md", true),
    timeline("binary", "icon.bin"),
    timeline("deleted", "archived.txt"),
    owners("default", 0),
    owners("top-share", 1),
    owners("empty", 2),
    owners("expanded", 0, "Sources/Duzez.swift"),
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
