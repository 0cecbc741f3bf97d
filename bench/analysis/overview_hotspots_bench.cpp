// The overview and hotspot pages over the generator's 80,000-commit history
// (20,000 files), offscreen, medians of several runs: each page built and
// first painted, a hover move, a period change, a scrolled frame of the
// hotspot list, sorting by "Added", a 30-day period and a keystroke's
// main-thread time. That history ends in 2020, so the 30-day period is
// counted back from its newest commit and evaluated as the page evaluates
// any period; the store's own periods count back from today.
// Usage: overview_hotspots_bench [commits] [work folder]
#include "../synthetic.h"
#include "../page_bench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/activity_chart.h"
#include "analysis/heat_map.h"
#include "analysis/hotspots_page.h"
#include "analysis/overview.h"
#include "analysis/overview_model.h"
#include "core/day.h"
#include "core/index.h"
#include "core/runner.h"
#include "core/store.h"

namespace {

void move(QWidget* widget, QPointF at) {
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void settle(Page& page) {
  QSignalSpy settled(&page, &Page::settled);
  if (!page.isSettled()) settled.wait(600000);
}

}  // namespace

int main(int argc, char** argv) {
  quietOffscreen();
  QApplication app(argc, argv);
  Store s;
  openBenchRepository(s, argc, argv);
  const Report& r = *s.report();
  const Index& index = *s.index();
  std::printf("report: %lld commits, %lld files, %lld ranked paths\n", qlonglong(r.Commits.size()),
              qlonglong(r.Files.size()), qlonglong(index.rankedPaths.size()));
  const QSize size(1200, 900);

  // The overview.
  std::unique_ptr<Overview> overview;
  print("overview built and first painted", timed([&] {
          overview = std::make_unique<Overview>(s, r);
          overview->resize(size);
          overview->show();
          overview->grab();
        }),
        100);
  print("overview model alone", timed([&] { OverviewModel(index, r, s.cutoff()); }), 100);

  ActivityChart* chart = overview->activityChart();
  HeatMap* heat = overview->heatMap();
  int step = 0;
  print("overview hover move (activity chart)", timed([&] {
          move(chart, {double(100 + (step++ % 400)), 40.0});
          chart->grab();
        }, 31),
        16);
  print("overview hover move (heat map)", timed([&] {
          move(heat, {double(5 + (step++ * 11) % int(heat->width() - 10)), 30.0});
          heat->grab();
        }, 31),
        16);
  int period = 0;
  print("overview period change (all time and 365 days)", timed([&] {
          s.setDays(++period % 2 ? 365 : 0);
          QApplication::processEvents();
          overview->grab();
        }),
        100);
  s.setDays(0);
  QApplication::processEvents();
  overview.reset();

  // The hotspot page: the default ranking needs no evaluation.
  std::unique_ptr<Hotspots> hotspots;
  print("hotspots built and first painted", timed([&] {
          hotspots = std::make_unique<Hotspots>(s, r);
          hotspots->resize(size);
          hotspots->show();
          hotspots->grab();
        }),
        100);
  QListView* list = hotspots->list();
  QScrollBar* bar = list->verticalScrollBar();
  print("hotspot list scrolled by a page, one frame", timed([&] {
          bar->setValue((bar->value() + bar->pageStep()) % std::max(1, bar->maximum()));
          list->viewport()->grab();
        }, 31),
        16);
  print("hotspot list scrolled by a row, one frame", timed([&] {
          bar->setValue(bar->value() + bar->singleStep());
          list->viewport()->grab();
        }, 31),
        16);

  QAbstractButton* added = nullptr;
  QAbstractButton* commits = nullptr;
  for (QAbstractButton* button : hotspots->findChildren<QAbstractButton*>(QStringLiteral("sortColumn"))) {
    if (button->text() == QStringLiteral("Added")) added = button;
    if (button->text() == QStringLiteral("Commits")) commits = button;
  }
  print("sort by \"Added\" shown", timed(
            [&] {
              added->click();
              settle(*hotspots);
              list->viewport()->grab();
            },
            9,
            [&] {
              // Back to the default ranking, which shows at once.
              commits->click();
              if (hotspots->options().reverse) commits->click();
            }),
        100);
  commits->click();
  if (hotspots->options().reverse) commits->click();

  // 30 days back from the newest commit, as the page evaluates a period.
  QDateTime cutoff;
  {
    const QDate newest = QDateTime::fromSecsSinceEpoch(r.Commits.first().Date).date();
    cutoff = newest.addDays(-29).startOfDay();
  }
  HotspotOptions month;
  month.cutoff = cutoff;
  qsizetype kept = 0;
  print("30-day period evaluated and shown", timed([&] {
          const std::optional<HotspotResult> result = month.evaluate(index, r.Commits);
          kept = result->paths.size();
          hotspots->model().setListing({result->paths, result->stats, result->peak});
          list->viewport()->grab();
        }),
        100);
  std::printf("  (%lld paths in that period)\n", qlonglong(kept));
  print("evaluation of \"Added\" alone (off the main thread)", timed([&] {
          HotspotOptions byAdded;
          byAdded.sort = 1;
          byAdded.evaluate(index, r.Commits);
        }),
        100);

  // Typing: the main thread only restarts the evaluation and shows the spinner.
  QLineEdit* name = nullptr;
  for (QLineEdit* edit : hotspots->findChildren<QLineEdit*>())
    if (edit->placeholderText() == QStringLiteral("Find file")) name = edit;
  const QString typed = QStringLiteral("src/module");
  int key = 0;
  print("main-thread time per keystroke", timed([&] {
          name->setText(typed.left(1 + key++ % typed.size()));
          hotspots->grab();
        }, 31),
        16);
  name->clear();
  settle(*hotspots);
  return 0;
}
